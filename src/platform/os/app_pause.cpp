/*
 * Holds the sound while paused; repeated enters or leaves switch audio once, but every enter
 * checkpoints the store.
 */
#include <SDL2/SDL.h>

#include "platform/audio/audio.h"
#include "platform/os/app_internal.h"

namespace vl::app {

void Pause::enter() {
  if (!paused_) pauseAudio(true);
  paused_ = true;
  store_.checkpoint();
}

void Pause::leave() {
  if (paused_) pauseAudio(false);
  paused_ = false;
}

void Pause::wait() const { SDL_WaitEventTimeout(nullptr, 100); }

}  // namespace vl::app
