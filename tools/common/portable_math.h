#pragma once
// The generators' trigonometry and powers, giving the same bits on every CPU.
//
//   #include "common/portable_math.h"
//   float a = pm::atan2(y, x);                  // instead of std::atan2
//   glm::mat4 r = pm::rotation(0.35f, {1, 0, 0});  // instead of glm::rotate(mat4(1), ...)
//
// The C library's float forms (sinf, atan2f, powf...) have one implementation
// per CPU family, and their last bit differs between x86-64 and arm64; the
// double forms agree to well inside a float's precision, so a float argument
// is widened, the double function runs, and the result is rounded back once.
// A double argument goes to the double function as it is. glm's rotations
// call the float forms inside, hence the two replacements at the end.
// The build keeps `a * b + c` unfused (-ffp-contract=off) for the same reason.
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace pm {

#define VL_PORTABLE_UNARY(name)                                                            \
  inline float name(float x) { return static_cast<float>(std::name(static_cast<double>(x))); } \
  inline double name(double x) { return std::name(x); }
VL_PORTABLE_UNARY(sin)
VL_PORTABLE_UNARY(cos)
VL_PORTABLE_UNARY(tan)
VL_PORTABLE_UNARY(asin)
VL_PORTABLE_UNARY(acos)
VL_PORTABLE_UNARY(atan)
VL_PORTABLE_UNARY(exp)
VL_PORTABLE_UNARY(log)
VL_PORTABLE_UNARY(log10)
VL_PORTABLE_UNARY(tanh)
#undef VL_PORTABLE_UNARY

inline float atan2(float y, float x) {
  return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
inline double atan2(double y, double x) { return std::atan2(y, x); }
inline float pow(float x, float y) {
  return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y)));
}
inline double pow(double x, double y) { return std::pow(x, y); }

// glm::rotate(glm::mat4(1), angle, axis), with the sine and cosine above.
inline glm::mat4 rotation(float angle, glm::vec3 axis) {
  const float c = cos(angle), s = sin(angle);
  const glm::vec3 a = glm::normalize(axis);
  const glm::vec3 t = (1.0f - c) * a;
  glm::mat4 r(1.0f);
  r[0][0] = c + t[0] * a[0];
  r[0][1] = t[0] * a[1] + s * a[2];
  r[0][2] = t[0] * a[2] - s * a[1];
  r[1][0] = t[1] * a[0] - s * a[2];
  r[1][1] = c + t[1] * a[1];
  r[1][2] = t[1] * a[2] + s * a[0];
  r[2][0] = t[2] * a[0] + s * a[1];
  r[2][1] = t[2] * a[1] - s * a[0];
  r[2][2] = c + t[2] * a[2];
  return r;
}

// glm::angleAxis(angle, axis) for a unit axis.
inline glm::quat angleAxis(float angle, glm::vec3 axis) {
  const float s = sin(angle * 0.5f);
  return glm::quat(cos(angle * 0.5f), axis.x * s, axis.y * s, axis.z * s);
}

}  // namespace pm
