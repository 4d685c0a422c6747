#pragma once
// Opening an outside address: a web page in the browser, a store page in the
// store app, a link into another app ("fb://page/...").
//
// Every address asked for is recorded, in order, so tests and the automation
// driver (`expect-opened URL`) can see what a button opened. A run opens
// addresses for real only once the app has switched the opener live
// (setUrlOpenerLive, done by the app when it has a display); until then, in
// headless runs and unit tests, addresses are only recorded, so no test ever
// starts a browser.
//
// Live, the address goes to SDL_OpenURL (the desktop's default handler, the
// phone's intent system). A failure to open is logged and reported as false;
// callers that count an answer anyway (a rate answer stays given) ignore it.
// Addresses without a scheme, or with blanks or control characters, are
// refused before anything is recorded or opened.
//
// Frame thread only.
#include <string>
#include <string_view>
#include <vector>

namespace vl {

// True when the address was accepted (recorded, and opened when live).
bool openUrl(std::string_view url);

void setUrlOpenerLive(bool live);
bool urlOpenerLive();

// Every accepted address since the start or the last clear, oldest first.
const std::vector<std::string>& openedUrls();
void clearOpenedUrls();

}  // namespace vl
