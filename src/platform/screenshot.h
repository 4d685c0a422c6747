#pragma once
// Screenshots: the renderer writes the screen as a PNG once the current frame
// has been drawn (before it is shown), so everything of that frame is in it.
#include <functional>
#include <string>

namespace vl {

// `done(ok)` runs after the file was written (or failed), in the same frame.
void requestScreenshot(std::string file, std::function<void(bool ok)> done = {});
bool screenshotPending();

}  // namespace vl
