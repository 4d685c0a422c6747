/*
 * Converts between world space and pixels and finds the main camera. The pixel area is the render
 * target when targetWidth is set and the shared screen otherwise, cut down by the viewport's
 * fractions. Its aspect shapes the projection, and both conversions apply the same viewport
 * offset, so they agree on where a pixel lies.
 */
#include "platform/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/screen.h"

namespace vl {

Screen& screen() {
  static Screen s;
  return s;
}

Vec2 Camera::surfaceSize() const {
  const Vec2 full = targetWidth > 0 ? Vec2(targetWidth, targetHeight) : Vec2(screen().width, screen().height);
  // z and w are fractions of the full size: 1000 by 800 with 0.5 and 1 gives 500 by 800.
  return {full.x * viewport.z, full.y * viewport.w};
}

float Camera::aspect() const {
  const Vec2 s = surfaceSize();
  // A surface without height gives 1 instead of dividing by zero.
  return s.y > 0 ? s.x / s.y : 1.0f;
}

Mat4 Camera::viewMatrix() const {
  // Our frame is left-handed (+Z forward); OpenGL's eye space looks down -Z.
  // Inverting the world placement and flipping Z bridges the two.
  const Mat4 world = glm::translate(Mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
  return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(world);
}

Mat4 Camera::projectionMatrix() const {
  if (orthographic) {
    // orthoSize is half the visible height: 5 at aspect 2 shows 20 by 10 units.
    const float h = orthoSize, w = orthoSize * aspect();
    return glm::ortho(-w, w, -h, h, nearClip, farClip);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

Ray Camera::screenPointToRay(Vec2 pixels) const {
  const Vec2 size = surfaceSize();
  const Vec2 full = targetWidth > 0 ? Vec2(targetWidth, targetHeight) : Vec2(screen().width, screen().height);
  const Vec2 origin{viewport.x * full.x, viewport.y * full.y};
  const Vec2 ndc = ((pixels - origin) / size) * 2.0f - 1.0f;
  const Mat4 inv = glm::inverse(viewProjection());
  Vec4 nearP = inv * Vec4(ndc, -1, 1);
  Vec4 farP = inv * Vec4(ndc, 1, 1);
  // After the divide by w the ray starts on the near plane, not at the camera's position.
  nearP /= nearP.w;
  farP /= farP.w;
  return {Vec3(nearP), glm::normalize(Vec3(farP - nearP))};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
  const Vec4 clip = viewProjection() * Vec4(world, 1);
  const Vec2 size = surfaceSize();
  const Vec2 full = targetWidth > 0 ? Vec2(targetWidth, targetHeight) : Vec2(screen().width, screen().height);
  const Vec3 ndc = Vec3(clip) / (clip.w != 0 ? clip.w : 1.0f);
  const Vec2 px = Vec2(viewport.x * full.x, viewport.y * full.y) + (Vec2(ndc) * 0.5f + 0.5f) * size;
  // The third value is the distance along the view direction, not a depth-buffer value. It is
  // negative behind the camera, where a perspective x and y come out mirrored, so check it first.
  const float along = glm::dot(world - transform().position(), transform().forward());
  return {px.x, px.y, along};
}

Camera* Camera::main() {
  if (!hasEngine()) return nullptr;
  for (Scene* s : {&engine().activeScene(), &engine().persistentScene()}) {
    for (GameObject* o : s->findAllWithTag("MainCamera"))
      if (auto* c = o->getComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}

}  // namespace vl
