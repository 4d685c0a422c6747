/*
 * Shuts down a run's graphics copies, audio and store in a fixed order, and returns false when the
 * store reports changed values left unsaved.
 */
#include <cstdio>

#include "platform/audio/audio.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/os/app_internal.h"

namespace vl::app {

bool closeServices(Services& services) {
  // GPU copies go before their context.
  releaseGpuCopies();
  services.renderer.unload();
  shutdownAudio();
  services.store.close();
  // Asked after close(), so the count is the final one.
  if (const std::size_t lost = services.store.stats().keysAwaitingRetry; lost > 0) {
    std::fprintf(stderr, "vorlanto: %zu changed values could not be saved to %s\n", lost,
                 services.store.file().c_str());
    return false;
  }
  return true;
}

}  // namespace vl::app
