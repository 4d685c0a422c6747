/*
 * Copies text to the desktop clipboard through SDL, with an in-memory copy that reads fall back on
 * when video is off or the desktop holds no text.
 */
#include "platform/os/clipboard.h"

#include <SDL2/SDL.h>

#include "platform/os/log.h"

namespace vl {
namespace {
std::string& memoryCopy() {
  static std::string text;
  return text;
}
}  // namespace

bool setClipboardText(std::string_view text) {
  memoryCopy() = text;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  // A string_view need not end in a zero byte; the stored string does.
  if (SDL_SetClipboardText(memoryCopy().c_str()) != 0) {
    log::warn("Clipboard", std::string("the desktop clipboard refused the text: ") + SDL_GetError());
    return false;
  }
  return true;
}

std::string clipboardText() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_HasClipboardText()) {
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
  }
  return memoryCopy();
}

}  // namespace vl
