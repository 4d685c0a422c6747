#include "platform/core/engine.h"
#include "platform/gfx/screenshot.h"
#include "platform/os/app_internal.h"

namespace vl::app {

bool writeLastFrame(Engine& engine, const std::string& file) {
  // The last frame, drawn once more so the picture is read before a swap.
  bool written = false;
  requestScreenshot(file, [&](bool ok) { written = ok; });
  engine.runFrame();
  return written;
}

}  // namespace vl::app
