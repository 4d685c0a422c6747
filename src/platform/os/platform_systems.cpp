/*
 * Installs the chosen systems around an engine and records in `undo_`, next to each install, the
 * step that takes it back; the destructor runs those steps. The order of the code is therefore
 * both the install order and, read backwards, the teardown order. Services come first in both
 * constructors, so the hooks installed after them are gone before the services are reset.
 */
#include "platform/os/platform_systems.h"

#include <cassert>

#include "platform/anim/animator.h"
#include "platform/anim/model_instance.h"
#include "platform/core/engine.h"
#include "platform/gfx/picture.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/input/physics.h"
#include "platform/os/memory_return.h"
#include "platform/os/services.h"
#include "platform/os/share_sheet.h"
#include "platform/store/preference_store.h"
#include "platform/ui/ui.h"

namespace vl {

PlatformSystems::PlatformSystems(PlatformOptions options) {
  assert(!options.input && !options.ui && !options.shareSheet && !options.animation && !options.renderer &&
         "engine systems need the engine they hook into");
  installServices(options);
}

PlatformSystems::PlatformSystems(Engine& engine, PlatformOptions options) {
  assert((options.input || (!options.ui && !options.shareSheet)) &&
         "the UI and the share sheet read the input state that the input hook rolls");
  assert((options.renderer || !options.present) && "only a scene renderer presents frames");
  installServices(options);
  // Turns a hook id into its undo step. The id is copied into the step, because the loop variables
  // it comes from are gone when the destructor runs.
  auto hooked = [this, &engine](HookId id) { undo_.push_back([&engine, id] { engine.removeHook(id); }); };
  if (options.input)
    for (HookId id : installInputAndPhysics(engine)) hooked(id);
  if (options.ui) {
    hooked(ui::install(engine));
    // Pushed after the UI's hook, so on the way down the pointer block is cleared before that hook
    // is removed.
    undo_.push_back([] { setUiBlocksPointer(nullptr); });
  }
  if (options.shareSheet) hooked(installShareSheet(engine));
  if (options.animation) hooked(installAnimation(engine));
  if (options.renderer) {
    hooked(installSceneRenderer(engine, *options.renderer, options.present));
    // Sits between the renderer's hook and the sweeps: at teardown the sweeps' hooks go first,
    // then this release, then the renderer's own hook.
    undo_.push_back(releaseSceneRenderer);
    for (HookId id : installPictureSweep(engine)) hooked(id);
    for (HookId id : installModelSweep(engine)) hooked(id);
    // What the sweeps freed goes back to the system a while into the scene.
    for (HookId id : installMemoryReturn(engine)) hooked(id);
  }
  // Added last, so the store commits after the commit hooks installed above have run in that
  // frame.
  if (PreferenceStore* store = options.preferences)
    hooked(engine.addHook(Phase::commit, [store] { store->commitFrame(); }));
}

// A null service adds no undo step. The steps set null; they do not restore a service that was
// installed earlier.
void PlatformSystems::installServices(const PlatformOptions& options) {
  if (options.dataFolder) {
    installDataFolder(options.dataFolder);
    undo_.push_back([] { installDataFolder(nullptr); });
  }
  if (options.preferences) {
    installPreferences(options.preferences);
    undo_.push_back([] { installPreferences(nullptr); });
  }
}

PlatformSystems::~PlatformSystems() {
  for (auto step = undo_.rbegin(); step != undo_.rend(); ++step) (*step)();
}

}  // namespace vl
