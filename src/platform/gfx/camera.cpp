/*
 * Turns a camera's settings and its object's placement into view and projection matrices, and
 * converts between screen pixels and world space. Both conversions start from the same surface
 * rectangle, narrowed by the viewport, so a change to one must be matched in the other. The shared
 * screen and the main camera lookup live here too.
 */
#include "platform/gfx/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/screen.h"

namespace vl {

Screen& screen() {
  static Screen s;
  return s;
}

namespace {
// Where a camera's viewport fractions apply, in pixels: its whole target, or
// the game's letterboxed area of the screen.
Vec4 surfaceRect(const Camera& c) {
  // The width alone selects the off-screen target, whose pixels start at 0, 0.
  if (c.targetWidth > 0) return {0, 0, float(c.targetWidth), float(c.targetHeight)};
  return screen().gameArea();
}
}  // namespace

Vec2 Camera::surfaceSize() const {
  const Vec4 full = surfaceRect(*this);
  // A target of 800 x 600 with viewport {0.5, 0, 0.5, 1} gives 400 x 600.
  return {full.z * viewport.z, full.w * viewport.w};
}

float Camera::aspect() const {
  const Vec2 s = surfaceSize();
  return s.y > 0 ? s.x / s.y : 1.0f;
}

Mat4 Camera::viewMatrix() const {
  // Our frame is left-handed (+Z forward); OpenGL's eye space looks down -Z.
  // Inverting the world placement and flipping Z bridges the two.
  const Mat4 world = glm::translate(Mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
  // The flip stands leftmost, so it applies last: a point 5 units ahead ends at z = -5.
  return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(world);
}

Mat4 Camera::projectionMatrix() const {
  if (orthographic) {
    const float h = orthoSize, w = orthoSize * aspect();
    return glm::ortho(-w, w, -h, h, nearClip, farClip);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

Ray Camera::screenPointToRay(Vec2 pixels) const {
  const Vec2 size = surfaceSize();
  const Vec4 full = surfaceRect(*this);
  const Vec2 origin{full.x + viewport.x * full.z, full.y + viewport.y * full.w};
  const Vec2 ndc = ((pixels - origin) / size) * 2.0f - 1.0f;
  const Mat4 inv = glm::inverse(viewProjection());
  // Depths -1 and 1 are the near and far planes, so the ray starts on the near plane in both
  // projections.
  Vec4 nearP = inv * Vec4(ndc, -1, 1);
  Vec4 farP = inv * Vec4(ndc, 1, 1);
  nearP /= nearP.w;
  farP /= farP.w;
  return {Vec3(nearP), glm::normalize(Vec3(farP - nearP))};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
  const Vec4 clip = viewProjection() * Vec4(world, 1);
  const Vec2 size = surfaceSize();
  const Vec4 full = surfaceRect(*this);
  // A w of 0 would divide by zero, so such a point stays undivided.
  const Vec3 ndc = Vec3(clip) / (clip.w != 0 ? clip.w : 1.0f);
  const Vec2 px = Vec2(full.x + viewport.x * full.z, full.y + viewport.y * full.w) + (Vec2(ndc) * 0.5f + 0.5f) * size;
  const float along = glm::dot(world - transform().position(), transform().forward());
  return {px.x, px.y, along};
}

Camera* Camera::main() {
  if (!hasEngine()) return nullptr;
  // The active scene comes first, so its camera wins over a persistent one.
  for (Scene* s : {&engine().activeScene(), &engine().persistentScene()}) {
    for (GameObject* o : s->findAllWithTag("MainCamera"))
      if (auto* c = o->getComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}

}  // namespace vl
