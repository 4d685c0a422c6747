#pragma once
// Screenshots: the renderer writes the screen as a PNG once the current frame
// has been drawn (before it is shown), so everything of that frame is in it.
#include <functional>
#include <string>

#include "platform/gfx/image.h"

namespace vl {

// `done(ok)` runs after the file was written (or failed), in the same frame.
// That frame waits for the read-back, the PNG encode and the write.
void requestScreenshot(std::string file, std::function<void(bool ok)> done = {});
bool screenshotPending();

// The same picture of this frame, but the frame only starts its read-back
// (platform/gfx/async_readback.h, the whole surface with any bars); a worker
// encodes and writes the file, and `done(ok)` runs in the task completions
// phase of a later frame. What a running game takes (a script's screenshots)
// goes this way, so the frame it looks at costs what it costs a player.
// False when there is no renderer: nothing is drawn and `done` never runs.
bool requestScreenshotLater(std::string file, std::function<void(bool ok)> done = {});

// The game's picture instead of a file (rows top-down; in a letterboxed
// window only the game area, without the bars), handed to `done`
// once the current frame has been drawn, in the same frame. Without a
// renderer (unit tests without a GL context) no frame is drawn and `done`
// never runs. This frame waits for the picture: what a player triggers
// reads the screen through platform/gfx/async_readback.h instead.
void requestScreenCapture(std::function<void(gfx::Image)> done);

}  // namespace vl
