#pragma once
// Vectors, rotations and colors as the whole game uses them.
//
// Axis convention (used everywhere, written once here): +X right, +Y up, +Z
// forward, away from the viewer (a left-handed frame, so the numbers of scene
// layouts read as a level designer types them). Euler angles are in degrees
// and are applied as z (roll) first, then x (pitch), then y (yaw):
// rotation = Ry(y) * Rx(x) * Rz(z), with the usual rotation matrices, so a
// positive yaw of 90 turns +Z (forward) into +X (right). Euler angles read
// back are normalised to [0, 360). Only the projection knows the frame is
// left-handed: it flips Z on the way to OpenGL.
//
// UI objects use the same transforms in canvas units: the reference canvas is
// 1280 x 720 (landscape), origin at its centre, +Y up.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

namespace vl {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Four channels, 0 to 1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};
Color lerp(const Color& a, const Color& b, float t);

Quat quatFromEuler(const Vec3& degrees);
// Degrees, each in [0, 360).
Vec3 eulerFromQuat(const Quat& q);
Quat angleAxis(float degrees, const Vec3& axis);
float normalizeAngle(float degrees);  // into [0, 360)

// Canvas reference resolution of every UI.
inline constexpr float kCanvasWidth = 1280.0f;
inline constexpr float kCanvasHeight = 720.0f;

std::string toString(const Vec3& v);

}  // namespace vl
