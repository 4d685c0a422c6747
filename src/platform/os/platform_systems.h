#pragma once
// The platform's systems around one engine, with one owner.
//
// PlatformSystems installs what a run needs, in this order, and takes it
// down in reverse when it goes:
//   1. the data folder, then the preference store (platform/os/services.h)
//   2. input and 2D physics (platform/input/physics.h): the input phase
//      rolls this frame's input state before anything else reads it
//   3. the UI's event system (platform/ui/ui.h), after input so that it sees
//      this frame's presses; a press on the UI then reaches no collider
//   4. the share sheet's hold on the back key (platform/os/share_sheet.h)
//   5. animation (platform/anim/animator.h)
//   6. the scene renderer (platform/gfx/scene_renderer.h), the sweeps of
//      pictures and models at scene loads, and after them the return of
//      the memory they freed (platform/os/memory_return.h)
//   7. the preference store's commit of each frame's writes
// Hooks of one phase run in the order they were installed, so this list is
// also the order within the input phase. PlatformOptions chooses the
// systems: the app installs them all, a unit test what it exercises (one
// without a GL context leaves out the renderer).
//
// Taking down, last installed first: the hooks leave the engine, the scene
// renderer forgets its renderer, the UI stops blocking colliders, and the
// services it installed fall back to their stand-ins. Made after its engine
// and gone before it; the engine, the renderer, the context, the store and
// the folder belong to the caller.
#include <functional>
#include <vector>

namespace vl {

class Engine;
class DataFolder;
class PreferenceStore;
namespace gfx {
class Renderer;
class Context;
}  // namespace gfx

struct PlatformOptions {
  DataFolder* dataFolder = nullptr;        // null: left as it is
  PreferenceStore* preferences = nullptr;  // null: left as it is, and nothing committed
  bool input = false;                      // input and 2D physics
  bool ui = false;                         // needs input
  bool shareSheet = false;                 // needs input
  bool animation = false;
  gfx::Renderer* renderer = nullptr;  // null: nothing is drawn
  gfx::Context* present = nullptr;    // swapped at the end of each frame (see scene_renderer.h)
};

class PlatformSystems {
 public:
  PlatformSystems(Engine& engine, PlatformOptions options);
  // The services only (data folder, preferences): nothing hooks an engine.
  explicit PlatformSystems(PlatformOptions options);
  ~PlatformSystems();
  PlatformSystems(const PlatformSystems&) = delete;
  PlatformSystems& operator=(const PlatformSystems&) = delete;

 private:
  void installServices(const PlatformOptions& options);
  std::vector<std::function<void()>> undo_;  // one step per install, in their order
};

}  // namespace vl
