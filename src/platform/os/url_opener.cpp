/*
 * Checks an address's form, records it and, when live, hands it to SDL to open, logging the
 * outcome either way.
 */
#include "platform/os/url_opener.h"

#include <SDL2/SDL.h>

#include <cctype>

#include "platform/os/log.h"

namespace vl {
namespace {

struct OpenerState {
  bool live = false;
  std::vector<std::string> opened;
};

OpenerState& st() {
  static OpenerState s;
  return s;
}

bool wellFormed(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
    return false;
  for (unsigned char c : url.substr(0, colon))
    if (!std::isalnum(c) && c != '+' && c != '.' && c != '-') return false;
  // Bytes above 0x7f, as in UTF-8 text, are let through.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace

bool openUrl(std::string_view url) {
  if (!wellFormed(url)) {
    log::warn("Url", "refused a malformed address: '" + std::string(url) + "'");
    return false;
  }
  OpenerState& s = st();
  // Recorded before the attempt, so an address SDL fails to open still appears in openedUrls().
  s.opened.emplace_back(url);
  if (!s.live) {
    log::info("Url", "recorded " + std::string(url));
    return true;
  }
  if (SDL_OpenURL(s.opened.back().c_str()) != 0) {
    log::warn("Url", "could not open " + std::string(url) + ": " + SDL_GetError());
    return false;
  }
  log::info("Url", "opened " + std::string(url));
  return true;
}

void setUrlOpenerLive(bool live) { st().live = live; }
bool urlOpenerLive() { return st().live; }
const std::vector<std::string>& openedUrls() { return st().opened; }
void clearOpenedUrls() { st().opened.clear(); }

}  // namespace vl
