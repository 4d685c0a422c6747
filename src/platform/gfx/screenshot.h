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
// never runs.
void requestScreenCapture(std::function<void(gfx::Image)> done);
// The same with the rows as GL gives them, bottom row first: turning a
// 1280 x 720 picture over costs the frame a millisecond or two, so a caller
// that works on it in the background (gfx::flipVertically) does it there.
void requestRawScreenCapture(std::function<void(gfx::Image)> done);

}  // namespace vl
