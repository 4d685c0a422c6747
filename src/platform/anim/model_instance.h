#pragma once
// Copies of model resources placed in the scene ("3D/Meshes/0/2" under the
// shoe's part slot).
//
// A model file's node tree becomes objects with the same names, child order
// and placements; each node's mesh gets a MeshRenderer with the file's
// material (base color and texture), blend shapes get a BlendShapes
// component, node tags become object tags and collider marks become
// BoxCollider / SphereCollider fitted to the node's meshes.
//
// Files are glTF, which is right-handed; the game's frame is left-handed
// (platform/core/math.h). Loading mirrors X, so a model keeps its handedness and
// faces +Z as it was authored. Geometry is loaded once per path and shared by
// every copy; a missing or broken file gives an empty object and a log line.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/hook_id.h"

namespace vl {

class Engine;
class GameObject;
class Scene;

// The copy is the last child of `parent`, named after the file's root node.
GameObject& instantiateModel(std::string_view path, GameObject& parent);
// The copy as a root object of `scene`.
GameObject& instantiateModel(std::string_view path, Scene& scene);

// Reads the models of `paths` not loaded yet on the engine's workers and the
// caller side by side (platform/core/tasks.h), for a scene about to place
// many at once: later instantiateModel calls find them ready. A missing one
// is left to instantiateModel, which reports it. Frame thread only.
void preloadModels(std::span<const std::string_view> paths);

// Starts reading the models of `paths` not loaded yet on the engine's
// workers, for models a scene places a little later (a gallery's shoes): each
// joins the cache in the task completions phase of a later frame.
// instantiateModel of one still on its way takes it there and then: the
// worker's when it is done, else read on the caller.
void prefetchModels(std::span<const std::string> paths);
// True when no model of `paths` is still on its way.
bool modelsArrived(std::span<const std::string> paths);
// True when the model of `path` is loaded: placing it reads no file.
bool modelLoaded(std::string_view path);

// Queues the meshes and textures of the models of `paths` for the GPU: once
// a model has arrived, the renderer uploads a few of its pieces a frame, so a
// coming scene's first frame draws them without uploading them all at once.
void uploadModelsAhead(std::span<const std::string> paths);
// The renderer's side, at the start of its pass with the context current:
// uploads queued pieces in queue order until `budgetMs` is spent (at least
// one when any model has arrived); returns how many it uploaded.
int uploadQueuedModels(double budgetMs);
// Pieces of arrived models still waiting for their upload.
std::size_t modelPiecesQueued();

// Drops the loaded model files (not copies already placed).
void releaseModels();

// Scenes: a loaded model stays after the scene that asked for it (placed,
// read or read ahead) only if the next scene asks for it too while it
// builds; `installModelSweep(engine)` drops the others after every scene
// load, so a model read ahead for a scene the player did not take goes with
// the next one. Placed copies keep their meshes either way.
// Drops the loaded models not asked for since beginModelScene; returns how many went.
std::size_t sweepModels();
// Marks the start of a scene's build: what is asked for from here on is the
// new scene's.
void beginModelScene();
// Runs beginModelScene before and sweepModels after every scene load of
// `engine` (its sceneEnded and sceneBuilt hooks).
std::array<HookId, 2> installModelSweep(Engine& engine);

}  // namespace vl
