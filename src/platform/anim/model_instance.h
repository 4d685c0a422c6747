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
#include <span>
#include <string>
#include <string_view>

namespace vl {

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

// Drops the loaded model files (not copies already placed).
void releaseModels();

}  // namespace vl
