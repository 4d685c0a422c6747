// Every test program runs without a display or a sound card: SDL's offscreen
// video and dummy audio drivers are chosen before any test opens SDL, unless the
// caller already picked drivers.
#include <cstdlib>

namespace {

const bool kHeadlessDrivers = [] {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();

}  // namespace
