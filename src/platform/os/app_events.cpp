#include <SDL2/SDL.h>

#include "platform/input/input.h"
#include "platform/os/app_internal.h"
#include "platform/ui/screen.h"

namespace vl::app {

void syncScreen(const gfx::Context& context) {
  const auto px = context.drawableSize();
  // A window on its way to being minimised can report no pixels at all;
  // the last real size stays until it has some again.
  if (px.x <= 0 || px.y <= 0) return;
  screen().width = px.x;
  screen().height = px.y;
}

bool pumpEvents(gfx::Context& context, Pause& pause) {
  bool quit = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT || e.type == SDL_APP_TERMINATING) quit = true;
    if (e.type == SDL_APP_WILLENTERBACKGROUND) pause.enter();
    if (e.type == SDL_APP_DIDENTERFOREGROUND) pause.leave();
    if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
        pause.enter();
      } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
        pause.leave();
      } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        syncScreen(context);
      }
    }
    input().feed(e);
  }
  context.settleFullscreen();
  return quit;
}

}  // namespace vl::app
