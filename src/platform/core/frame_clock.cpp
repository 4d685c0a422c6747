/*
 * Advances frame time from a fixed step or the steady clock; a fixed step of zero or less falls
 * back to the steady clock.
 */
#include "platform/core/frame_clock.h"

#include <algorithm>

namespace vl {

FrameClock FrameClock::real() { return FrameClock(); }

FrameClock FrameClock::fixed(double frameSeconds) {
  FrameClock c;
  c.fixed_ = frameSeconds;
  return c;
}

void FrameClock::tick(Time& t) {
  ++t.frame;
  if (fixed_ > 0) {
    t.deltaTime = static_cast<float>(fixed_);
    t.time = static_cast<double>(t.frame) * fixed_;
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  // The first tick has no earlier reading to subtract, so it assumes a sixtieth of a second.
  double dt = first_ ? 1.0 / 60.0 : std::chrono::duration<double>(now - last_).count();
  first_ = false;
  last_ = now;
  dt = std::clamp(dt, 0.0, 0.1);
  t.deltaTime = static_cast<float>(dt);
  t.time += dt;
}

}  // namespace vl
