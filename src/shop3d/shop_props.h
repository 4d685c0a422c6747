#pragma once
// Small shop props that start by themselves and take no part in the flow.
//
//   ShopKeeper          the shopkeeper's blinking: blend shape 0 of children 3
//                       (face) and 5 (eyes) closes in about 0.5 s, stays 0.3 s,
//                       opens in about 0.5 s, then waits 2 to 4 s at random
//   Rotate              a steady 100 degrees a second about the world's vertical
//   lightMovement       swings itself to world z -109 and back, 2 s each way
//   lightMovementleft   swings itself to world z 47 and back, 2 s each way
//   LightsMovement      swings child 0 to local z 25 and child 1 to local z 0,
//                       1 s each way
// Frame thread only; each runs until its scene ends.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vl {

class Animator;

class ShopKeeper : public Component {
 public:
  static constexpr int kEyesShape = 0;
  static constexpr float kBlinkSpeed = 200;  // weight per second
  static constexpr float kClosedSeconds = 0.3f;
  static constexpr float kOpenMin = 2.0f, kOpenMax = 4.0f;

  Ref<Animator> shopKeeper;  // taken at start

  void start() override;
  Routine blink();

 private:
  void setEyes(float w);
};

class Rotate : public Component {
 public:
  float angle_x = 0, angle_y = 0, angle_z = 0;
  void start() override;
  void update() override;
};

class lightMovement : public Component {
 public:
  void start() override;
};

class lightMovementleft : public Component {
 public:
  void start() override;
};

class LightsMovement : public Component {
 public:
  void start() override;
};

}  // namespace vl
