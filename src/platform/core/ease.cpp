/*
 * Turns a time share into a progress share by formula. ease() settles both ends itself and passes
 * only the open interval to curve(), whose formulas may therefore be slightly off at 0 and 1. The
 * in-out curves are two scaled halves that meet at 0.5. Codes and names rest on the numeric values
 * of Ease, not on the order of the cases here.
 */
#include "platform/core/ease.h"

#include <array>
#include <cmath>
#include <string>

#include "platform/os/log.h"

namespace vl {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;           // overshoot of the back curves (about 10 %)
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of the same steepness, each shifted to its own lowest point: 0, 0.75, 0.9375 and
// 0.984375. Since n is d squared, neighbouring arcs meet at exactly 1: at t = 1/d the first gives
// n/d² = 1 and the second 0.25 + 0.75 = 1. Changing one constant alone opens a jump between arcs.
float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The inner part of every curve; t is strictly between 0 and 1 here, the ends
// are pinned by ease() so rounding in a formula never misses the target.
float curve(Ease e, float t) {
  switch (e) {
    case Ease::notUsed:
    case Ease::linear: return t;
    case Ease::easeInQuad: return t * t;
    case Ease::easeOutQuad: return t * (2 - t);
    // Both halves give 0.5 at t = 0.5. At t = 0.75 the second gives 1 - 2 * 0.0625 = 0.875.
    case Ease::easeInOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::easeInCubic: return t * t * t;
    case Ease::easeOutCubic: {
      const float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::easeInOutCubic: {
      const float u = 1 - t;
      return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
    }
    case Ease::easeInQuart: return t * t * t * t;
    case Ease::easeOutQuart: {
      const float u = 1 - t;
      return 1 - u * u * u * u;
    }
    case Ease::easeInOutQuart: {
      const float u = 1 - t;
      return t < 0.5f ? 8 * t * t * t * t : 1 - 8 * u * u * u * u;
    }
    case Ease::easeInQuint: return t * t * t * t * t;
    case Ease::easeOutQuint: {
      const float u = 1 - t;
      return 1 - u * u * u * u * u;
    }
    case Ease::easeInOutQuint: {
      const float u = 1 - t;
      return t < 0.5f ? 16 * t * t * t * t * t : 1 - 16 * u * u * u * u * u;
    }
    case Ease::easeInSine: return 1 - std::cos(t * kPi / 2);
    case Ease::easeOutSine: return std::sin(t * kPi / 2);
    case Ease::easeInOutSine: return (1 - std::cos(t * kPi)) / 2;
    // At t = 0 this formula gives 2^-10, about 0.001, so the exact start depends on ease().
    case Ease::easeInExpo: return std::exp2(10 * t - 10);
    case Ease::easeOutExpo: return 1 - std::exp2(-10 * t);
    case Ease::easeInOutExpo:
      return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
    case Ease::easeInCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::easeOutCirc: return std::sqrt(t * (2 - t));
    case Ease::easeInOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (1 + std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t))) / 2;
    case Ease::easeInBounce: return 1 - outBounce(1 - t);
    case Ease::easeOutBounce: return outBounce(t);
    case Ease::easeInOutBounce:
      // Each half runs the bounce at double speed and half height, the first one mirrored. At t =
      // 0.25, outBounce(0.5) is about 0.766, giving about 0.117.
      return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    // Negative while t is below kBack / (kBack + 1), about 0.63; at t = 0.5 it is about -0.088.
    // Callers must accept shares outside 0 to 1.
    case Ease::easeInBack: return t * t * ((kBack + 1) * t - kBack);
    case Ease::easeOutBack: {
      const float u = t - 1;
      return 1 + u * u * ((kBack + 1) * u + kBack);
    }
    case Ease::easeInOutBack: {
      if (t < 0.5f) {
        const float s = 2 * t;
        return s * s * ((kBackInOut + 1) * s - kBackInOut) / 2;
      }
      const float s = 2 * t - 2;
      return (s * s * ((kBackInOut + 1) * s + kBackInOut) + 2) / 2;
    }
    case Ease::easeInElastic:
      // A sine with a period of 0.3 in t, under an envelope that doubles every 0.1, so the swings
      // grow towards the end.
      return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
    case Ease::easeOutElastic:
      return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
    case Ease::easeInOutElastic: {
      const float s = std::sin((20 * t - 11.125f) * (2 * kPi / 4.5f));
      return t < 0.5f ? -std::exp2(20 * t - 10) * s / 2 : std::exp2(10 - 20 * t) * s / 2 + 1;
    }
    case Ease::easeSpring: {
      // Shoots past the target by about a tenth, swings back and settles.
      const float u = 1 - t;
      return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(u, 2.2f) + t) * (1 + 1.2f * u);
    }
  }
  // Reached only by a value that names no enumerator, which then plays linear.
  return t;
}

// Indexed by the numeric code, so the order must follow the enum. The quad pair has out before in,
// unlike the other families.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "notUsed",        "linear",          "easeOutQuad",    "easeInQuad",      "easeInOutQuad",  "easeInCubic",
    "easeOutCubic",   "easeInOutCubic",  "easeInQuart",    "easeOutQuart",    "easeInOutQuart", "easeInQuint",
    "easeOutQuint",   "easeInOutQuint",  "easeInSine",     "easeOutSine",     "easeInOutSine",  "easeInExpo",
    "easeOutExpo",    "easeInOutExpo",   "easeInCirc",     "easeOutCirc",     "easeInOutCirc",  "easeInBounce",
    "easeOutBounce",  "easeInOutBounce", "easeInBack",     "easeOutBack",     "easeInOutBack",  "easeInElastic",
    "easeOutElastic", "easeInOutElastic", "easeSpring",
};

}  // namespace

float ease(Ease e, float t) {
  if (!(t > 0)) return 0;  // also a NaN time share: stay at the start
  if (t >= 1) return 1;
  return curve(e, t);
}

Ease easeFromCode(int code) {
  if (code >= 0 && code < kEaseCount) return static_cast<Ease>(code);
  log::warn("Tween", "unknown ease code " + std::to_string(code) + ", playing linear");
  return Ease::linear;
}

// The range is checked here too, because a cast can put any int into an Ease.
std::string_view easeName(Ease e) {
  const int code = static_cast<int>(e);
  return (code >= 0 && code < kEaseCount) ? kNames[static_cast<std::size_t>(code)] : "unknown";
}

}  // namespace vl
