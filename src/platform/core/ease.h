#pragma once
// Ease curves of the tween facility (platform/core/tween.h).
//
// An ease maps the share of a tween's time that has passed (t, 0 to 1) to the
// share of the way from the start value to the target. Every curve gives
// exactly 0 at t <= 0 and exactly 1 at t >= 1, so a tween always lands on its
// target; in between, the back, elastic and spring curves overshoot (go below
// 0 or above 1) and the bounce curves touch 1 several times.
//
// The numeric codes are part of the scene data (tween presets store them as
// integers), so they never change; `easeFromCode` turns a stored number back
// into an ease. `notUsed` (0) behaves as linear.
#include <string_view>

namespace vl {

enum class Ease : int {
  notUsed = 0,
  linear = 1,
  easeOutQuad = 2,
  easeInQuad = 3,
  easeInOutQuad = 4,
  easeInCubic = 5,
  easeOutCubic = 6,
  easeInOutCubic = 7,
  easeInQuart = 8,
  easeOutQuart = 9,
  easeInOutQuart = 10,
  easeInQuint = 11,
  easeOutQuint = 12,
  easeInOutQuint = 13,
  easeInSine = 14,
  easeOutSine = 15,
  easeInOutSine = 16,
  easeInExpo = 17,
  easeOutExpo = 18,
  easeInOutExpo = 19,
  easeInCirc = 20,
  easeOutCirc = 21,
  easeInOutCirc = 22,
  easeInBounce = 23,
  easeOutBounce = 24,
  easeInOutBounce = 25,
  easeInBack = 26,
  easeOutBack = 27,
  easeInOutBack = 28,  // what a preset uses unless it names another
  easeInElastic = 29,
  easeOutElastic = 30,
  easeInOutElastic = 31,
  easeSpring = 32,
};

inline constexpr int kEaseCount = 33;  // codes 0 .. kEaseCount - 1

// Share of the way at time share t (any t; clamped to the ends outside 0..1).
float ease(Ease curve, float t);

// A stored code as an ease; an unknown code is logged and plays linear.
Ease easeFromCode(int code);
// "easeOutBack", for logs; "unknown" for a code outside the table.
std::string_view easeName(Ease curve);

}  // namespace vl
