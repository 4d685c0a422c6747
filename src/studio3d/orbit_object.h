#pragma once
// `OrbitObject`: turns the object it sits on about the world's vertical and
// horizontal axes by one-finger drags, ignoring touches in the top 200 pixels
// of the screen.
//
// Every frame: HandleTouch, then, with no finger down, isRotating = false.
//   HandleTouch  two fingers disarm; none or more than two disarm and stop;
//                one finger below `height` (screen height - 200, pixels from
//                the bottom) runs rotateCharacter, one in the band disarms.
//   rotateCharacter (only while the pointer is held)
//                armed (isRotating and a != 0): disarm, perviousTouch =
//                currentTouch, currentTouch = pointer; turn about the world up
//                axis by -(x - perviousTouch.x) * rotationSpeed when the
//                pointer is more than 3 px from startTouch in x, and about the
//                world left axis by -(y - perviousTouch.y) * rotationSpeed when
//                more than 3 px in y. Disarmed: arm, startTouch = currentTouch
//                = pointer.
// So a step arms on one frame and turns on the next: the object turns every
// second frame by the last frame's movement, and a finger moving 3 px or less
// per frame never turns it.
//
// Depends on input, the screen size and the main camera.
#include "platform/gfx/camera.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace vl {

class OrbitObject : public Component {
 public:
  Ref<Camera> cam;            // the main camera, taken at awake
  float rotationSpeed = 0.3f; // degrees per pixel; the scene sets it
  bool isRotating = false;    // a drag step is armed
  int a = 0;                  // 1 while armed
  Vec2 startTouch{0, 0};
  Vec2 currentTouch{0, 0};
  Vec2 perviousTouch{0, 0};
  int height = 0;             // lower edge of the ignored top band

  // The instance that started last (nullptr once it is gone).
  static OrbitObject* instance();

  void awake() override;
  void start() override;
  void update() override;

  void HandleTouch();
  void rotateCharacter();

 private:
  void disarm() { isRotating = false, a = 0; }
};

}  // namespace vl
