#pragma once
// The store's customer figure and the box it carries out.
//
// `Customer` walks the figure along its own x axis at `kWalkSpeed` units a
// second while it is short of the counter (local x below kCounterX) and
// `MoveToCounter` holds; once `MovetoExit` is set it walks on out, raising the
// animation flag "Bought" and switching on the `BoxMovements` below it;
// otherwise it stands still with the flag "Stop". Clearing `MoveToCounter`
// before the counter stops the figure where it is, at once.
//
// `BoxMovements` bobs the carried box: local y 55 + 10 p with p a triangle
// wave from 0 to 0.5 and back each second, local z 0, local x kept.
//
// `FigureFrames` gives a figure its look: animation events "ShowFrame" with a
// picture path swap the picture on the figure's own image.
#include "platform/core/component.h"

namespace vl {

class Animator;

class Customer : public Component {
 public:
  static constexpr float kWalkSpeed = 2;
  static constexpr float kCounterX = 80;
  static constexpr float kGoneX = 600;

  Animator* anim = nullptr;  // found on the figure when it wakes
  bool MoveToCounter = true;
  bool MovetoExit = false;

  void awake() override;
  void start() override;
  void update() override;
};

class BoxMovements : public Component {
 public:
  // The bob's height for a play time: 55 .. 60, period one second.
  static float bobY(double seconds);
  void update() override;
};

class FigureFrames : public Component {
 public:
  void awake() override;
};

}  // namespace vl
