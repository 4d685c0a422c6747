#include "gallery/thumbnail_turn.h"

#include <cmath>

#include "gallery/gallery_manager.h"
#include "platform/core/game_object.h"

namespace vl {

void ThumbnailTurn::onBeginDrag(const ui::PointerEvent& e) {
  // The way the finger first went since the press decides for the whole drag.
  const Vec2 moved = e.position - e.pressPosition;
  scrolling_ = scroll && std::abs(moved.y) > std::abs(moved.x);
  if (scrolling_) {
    scroll->onBeginDrag(e);
    return;
  }
  onDrag(e);
}

void ThumbnailTurn::onDrag(const ui::PointerEvent& e) {
  if (scrolling_) {
    if (scroll) scroll->onDrag(e);
    return;
  }
  if (!shoe || e.canvasDelta.x == 0) return;
  // Dragging right brings the far side round to the right, as a hand on the shoe would.
  shoe->transform().rotate({0, 1, 0}, -e.canvasDelta.x * degreesPerUnit);
  if (gallery) gallery->turned(item);
}

void ThumbnailTurn::onEndDrag(const ui::PointerEvent& e) {
  if (scrolling_ && scroll) scroll->onEndDrag(e);
  scrolling_ = false;
}

}  // namespace vl
