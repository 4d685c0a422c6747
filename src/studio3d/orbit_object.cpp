#include "studio3d/orbit_object.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/screen.h"

namespace vl {
namespace {

// Pixels along the top of the screen where touches never turn the object
// (the studio's top buttons live there).
constexpr int kTopBand = 200;
// Movement from the armed position that counts as a drag on an axis.
constexpr float kDeadZone = 3.0f;

Ref<OrbitObject>& lastStarted() {
  static Ref<OrbitObject> ref;
  return ref;
}

void turnAboutWorldAxis(Transform& t, const Vec3& axis, float degrees) {
  // About the object's own position, so only the rotation changes.
  t.setRotation(angleAxis(degrees, axis) * t.rotation());
}

}  // namespace

OrbitObject* OrbitObject::instance() { return lastStarted().get(); }

void OrbitObject::awake() { cam = Camera::main(); }

void OrbitObject::start() { lastStarted() = this; }

void OrbitObject::update() {
  HandleTouch();
  if (input().touchCount() == 0) isRotating = false;
}

void OrbitObject::HandleTouch() {
  const Input& in = input();
  const int fingers = in.touchCount();
  if (fingers != 1) {
    disarm();
    return;
  }
  // The band hangs from the top of the picture the player sees: in a
  // letterboxed window that is the game area's top, not the window's.
  const Vec4 area = screen().gameArea();
  height = static_cast<int>(area.y + area.w) - kTopBand;
  if (in.touch(0).position.y < static_cast<float>(height))
    rotateCharacter();
  else
    disarm();
}

void OrbitObject::rotateCharacter() {
  const Input& in = input();
  if (!in.pointerHeld()) return;
  const Vec2 pointer = in.pointerPosition();
  if (isRotating && a != 0) {
    disarm();
    perviousTouch = currentTouch;
    currentTouch = pointer;
    if (std::abs(pointer.x - startTouch.x) > kDeadZone)
      turnAboutWorldAxis(transform(), Vec3(0, 1, 0), -(pointer.x - perviousTouch.x) * rotationSpeed);
    if (std::abs(pointer.y - startTouch.y) > kDeadZone)
      turnAboutWorldAxis(transform(), Vec3(-1, 0, 0), -(pointer.y - perviousTouch.y) * rotationSpeed);
  } else {
    isRotating = true;
    a = 1;
    startTouch = pointer;
    currentTouch = pointer;
  }
}

}  // namespace vl
