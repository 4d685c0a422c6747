/*
 * Animates the shop's props from frame time and looping tweens, with no input from the shop's
 * flow. The light props start their ping-pong tweens once, the spinner rewrites its rotation in
 * `update`, and the blink is a routine that ends by starting its successor.
 */
#include "shop3d/shop_props.h"

#include "platform/anim/animator.h"
#include "platform/anim/blend_shapes.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/tween.h"

namespace vl {

// A figure without child 3 or 5, or a child without blend shapes, is skipped.
void ShopKeeper::setEyes(float w) {
  for (int i : {3, 5}) {
    GameObject* mesh = gameObject().childCount() > i ? gameObject().child(i) : nullptr;
    if (auto* shapes = mesh ? mesh->getComponent<BlendShapes>() : nullptr) shapes->setWeight(kEyesShape, w);
  }
}

void ShopKeeper::start() {
  shopKeeper = gameObject().getComponent<Animator>();
  setEyes(100);
  startRoutine(blink());
}

// At 60 frames a second the weight moves by about 3.3 a frame, so 0 to 100 takes some 30 frames.
Routine ShopKeeper::blink() {
  float w = 0;
  for (;;) {
    setEyes(w);
    w += kBlinkSpeed * time().deltaTime;
    co_await endOfFrame();
    if (w >= 100) break;
  }
  co_await waitSeconds(kClosedSeconds);
  for (;;) {
    setEyes(w);
    w -= kBlinkSpeed * time().deltaTime;
    co_await endOfFrame();
    if (w <= 0) break;
  }
  co_await waitSeconds(random().range(kOpenMin, kOpenMax));
  startRoutine(blink());
}

// Read once and kept, because Euler angles read back from a rotation can return in another
// equivalent form.
void Rotate::start() {
  const Vec3 e = transform().eulerAngles();
  angle_x = e.x, angle_y = e.y, angle_z = e.z;
}

void Rotate::update() {
  angle_y += 100 * time().deltaTime;
  transform().setEulerAngles({angle_x, angle_y, angle_z});
}

void lightMovement::start() { tween::rotateWorldZ(gameObject(), -109, 2).loopPingPong(); }

void lightMovementleft::start() { tween::rotateWorldZ(gameObject(), 47, 2).loopPingPong(); }

void LightsMovement::start() {
  GameObject& self = gameObject();
  if (GameObject* a = self.childCount() > 0 ? self.child(0) : nullptr) tween::rotateLocalZ(*a, 25, 1).loopPingPong();
  if (GameObject* b = self.childCount() > 1 ? self.child(1) : nullptr) tween::rotateLocalZ(*b, 0, 1).loopPingPong();
}

}  // namespace vl
