#include "platform/ui/column_layout.h"

#include "platform/core/game_object.h"

namespace vl::ui {

void ColumnLayout::layOut() {
  RectTransform* own = gameObject().transform().rect();
  if (!own) return;
  float height = padding;
  int shown = 0;
  for (const auto& child : gameObject().children())
    if (child->activeSelf() && child->transform().rect()) {
      height += (shown > 0 ? spacing : 0) + child->transform().rect()->size.y;
      ++shown;
    }
  height += padding;
  if (shown == 0) height = 0;
  // Growing or shrinking about the pivot would move the top edge: move the
  // object by the difference so the top stays.
  Transform& t = gameObject().transform();
  const float grow = height - own->size.y;
  if (grow != 0) {
    own->size.y = height;
    t.setAnchoredPosition(t.anchoredPosition() - Vec2(0, (1 - own->pivot.y) * grow));
  }
  // Each child's top edge, measured from this object's pivot.
  float top = (1 - own->pivot.y) * height - padding;
  for (const auto& child : gameObject().children()) {
    if (!child->activeSelf()) continue;
    RectTransform* r = child->transform().rect();
    if (!r) continue;
    // A child's anchored position counts from its anchor point in this
    // object's rectangle.
    const float anchorY = (r->anchorMin.y - own->pivot.y) * height;
    const float y = top - (1 - r->pivot.y) * r->size.y - anchorY;
    const Vec2 p = child->transform().anchoredPosition();
    if (p.y != y) child->transform().setAnchoredPosition({p.x, y});
    top -= r->size.y + spacing;
  }
}

}  // namespace vl::ui
