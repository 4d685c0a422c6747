#include "platform/ui/touch_gestures.h"

#include "platform/gfx/camera.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/input/physics.h"
#include "platform/ui/screen.h"

namespace vl {
namespace {

const Touch* touchWithId(std::int64_t id) {
  for (const Touch& t : input().touches())
    if (t.id == id) return &t;
  return nullptr;
}

}  // namespace

Selectable* selectableAt(Vec2 pixels) {
  Camera* cam = Camera::main();
  if (!cam) return nullptr;
  // Nothing shows on the letterbox bars, so nothing there can be picked up.
  const Vec4 area = screen().gameArea();
  if (pixels.x < area.x || pixels.y < area.y || pixels.x > area.x + area.z || pixels.y > area.y + area.w)
    return nullptr;
  Collider2D* top = physics2d::raycast(cam->screenPointToRay(pixels));
  if (!top) return nullptr;
  // A shape on a child belongs to the nearest object up the chain that is
  // selectable; the topmost shape takes the touch even when that one is off.
  for (GameObject* o = &top->gameObject(); o; o = o->parent())
    if (auto* s = o->getComponent<Selectable>()) return s->isActiveAndEnabled() ? s : nullptr;
  return nullptr;
}

// --- Selectable ---------------------------------------------------------------------

Selectable::Selectable() {
  bind("Select", [this] { select(); });
  bind("Deselect", [this] { deselect(); });
}

void Selectable::selectWith(std::optional<std::int64_t> finger) {
  if (!isActiveAndEnabled()) return;
  finger_ = finger;
  if (selected_) return;
  selected_ = true;
  if (onSelected) onSelected();
}

void Selectable::deselect() {
  finger_.reset();
  if (!selected_) return;
  selected_ = false;
  if (onDeselected) onDeselected();
}

void Selectable::update() {
  if (selected_ && finger_ && deselectOnRelease) {
    // Gone without a lift counts as a lift (the multi-touch switch can drop a finger).
    const Touch* t = touchWithId(*finger_);
    if (!t || t->phase == TouchPhase::ended) deselect();
  }
  if (!selectOnPress) return;
  for (const Touch& t : input().touches()) {
    if (t.phase != TouchPhase::began) continue;
    if (selectableAt(t.position) == this) {
      selectWith(t.id);
      return;
    }
  }
}

// --- Draggable ------------------------------------------------------------------------

void Draggable::update() {
  auto* sel = gameObject().getComponent<Selectable>();
  Camera* cam = Camera::main();
  std::optional<Vec2> px;
  const std::optional<std::int64_t> finger = sel ? sel->finger() : std::nullopt;
  if (sel && sel->selected() && cam) {
    if (finger) {
      if (const Touch* t = touchWithId(*finger)) px = t->position;
    } else if (input().pointerHeld()) {
      px = input().pointerPosition();
    }
  }
  if (!px) {
    holding_ = false;
    return;
  }
  const Vec3 pos = transform().position();
  const float depth = cam->worldToScreenPoint(pos).z;
  const Vec3 under = screenToWorldPoint(*cam, Vec3(*px, depth));
  if (!holding_ || finger_ != finger) {
    holding_ = true;
    finger_ = finger;
    offset_ = pos - under;
    return;
  }
  transform().setPosition(under + offset_);
}

}  // namespace vl
