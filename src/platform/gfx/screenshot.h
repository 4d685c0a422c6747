#pragma once
// Screenshots: the renderer writes the screen as a PNG once the current frame
// has been drawn (before it is shown), so everything of that frame is in it.
#include <functional>
#include <string>

#include "platform/gfx/image.h"

namespace vl {

// `done(ok)` runs after the file was written (or failed), in the same frame.
void requestScreenshot(std::string file, std::function<void(bool ok)> done = {});
bool screenshotPending();

// The game's picture instead of a file (rows top-down; in a letterboxed
// window only the game area, without the bars), handed to `done`
// once the current frame has been drawn, in the same frame. Without a
// renderer (unit tests without a GL context) no frame is drawn and `done`
// never runs. This frame waits for the picture: what a player triggers
// reads the screen through platform/gfx/async_readback.h instead.
void requestScreenCapture(std::function<void(gfx::Image)> done);

}  // namespace vl
