/*
 * Picks the decoration under the pointer at a press and lets go of it at the release, while each
 * decoration keeps switching its own dragging on or off and is destroyed by a trigger contact.
 */
#include "studio2d/decoration_touch.h"

#include "platform/core/game_object.h"
#include "platform/gfx/camera.h"
#include "platform/input/input.h"
#include "platform/ui/touch_gestures.h"
#include "platform/ui/ui.h"

namespace vl {

void inputManager::update() {
  const Input& in = input();
  if (in.pointerPressed() && !ui::hitTest(in.pointerPosition())) {
    if (Selectable* s = selectableAt(in.pointerPosition())) {
      s->select();
      held_ = s;
      if (onPickUp) onPickUp();
    }
  }
  if (in.pointerReleased()) {
    // Works from held_, not from the pointer's place, so the decoration picked at the press is
    // deselected wherever the finger lifts.
    if (Selectable* s = held_.get()) s->deselect();
    held_ = nullptr;
  }
}

void destroyGameobject::update() {
  auto* drag = gameObject().getComponent<Draggable>();
  Camera* cam = Camera::main();
  if (!drag || !cam) return;
  const Vec2 p = input().pointerPosition();
  const Vec3 world = screenToWorldPoint(*cam, {p.x, p.y, 10});
  Collider2D* hit = physics2d::overlapPoint({world.x, world.y});
  const bool overGem = hit && hit->gameObject().name().find("Gem") != std::string::npos;
  if (drag->enabled() != overGem) drag->setEnabled(overGem);
}

void destroyGameobject::onTriggerEnter2D(Collider2D&) { gameObject().destroy(); }

}  // namespace vl
