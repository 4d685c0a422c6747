/*
 * Moves a figure to the counter and later out, one `update` step at a time, steered by two public
 * flags. Leaving enables the bobbing of the box below it, and picture changes arrive as animation
 * events.
 */
#include "studio2d/customer.h"

#include <cmath>
#include <string>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/ui.h"

namespace vl {

void Customer::awake() { anim = gameObject().getComponent<Animator>(); }

void Customer::start() {
  if (anim) anim->play("Customer");
}

void Customer::update() {
  const float step = kWalkSpeed * time().deltaTime;
  const float x = transform().localPosition().x;
  // The walk in is tested first, so `MovetoExit` has no effect while the figure is short of the
  // counter with `MoveToCounter` still set.
  if (x < kCounterX && MoveToCounter) {
    transform().translate({step, 0, 0});
  } else if (MovetoExit) {
    if (anim) anim->setBool("Bought", true);
    if (auto* box = gameObject().getComponentInChildren<BoxMovements>(true)) box->setEnabled(true);
    transform().translate({step, 0, 0});
  } else if (anim) {
    anim->setBool("Stop", true);
  }
}

float BoxMovements::bobY(double seconds) {
  // A triangle wave: up from 0 to 0.5 in the first half second, down again.
  const double phase = seconds - std::floor(seconds);
  // 0.25 s and 0.75 s both give p 0.25, hence y 57.5.
  const double p = phase < 0.5 ? phase : 1.0 - phase;
  return 55.0f + 10.0f * static_cast<float>(p);
}

void BoxMovements::update() {
  Vec3 p = transform().localPosition();
  p.y = bobY(time().time);
  p.z = 0;
  transform().setLocalPosition(p);
}

void FigureFrames::awake() {
  bind("ShowFrame", [this](const Arg& a) {
    const auto* path = std::get_if<std::string>(&a);
    auto* image = gameObject().getComponent<ui::Image>();
    if (path && image) image->setSprite(*path);
  });
}

}  // namespace vl
