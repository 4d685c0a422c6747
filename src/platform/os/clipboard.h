#pragma once
// The system clipboard, for the desktop share sheet's "Copy text".
//
// With SDL's video running, text goes to the desktop's clipboard (SDL); a
// copy is always kept in memory as well, so headless runs and tests read back
// what was copied. Frame thread only.
#include <string>
#include <string_view>

namespace vl {

// True when the desktop's clipboard took the text (the in-memory copy is
// made either way).
bool setClipboardText(std::string_view text);
// The desktop's clipboard when it holds text, else the in-memory copy.
std::string clipboardText();

}  // namespace vl
