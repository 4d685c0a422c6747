#include "platform/audio/audio.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/os/app_internal.h"

namespace vl::app {

void closeServices(Services& services) {
  // GPU copies go before their context.
  releaseGpuCopies();
  services.renderer.unload();
  shutdownAudio();
  services.store.close();
}

}  // namespace vl::app
