#pragma once
// A column of UI elements that is as tall as what it holds, for the content
// of a vertical scroll view whose lists grow and shrink.
//
// Every frame (in update, before any scroll view moves or clamps its content
// in late update) the object's active children stand one under the other in
// child order, from its top edge down: `padding` above the first, `spacing`
// between neighbours, `padding` below the last, each as tall as its
// rectangle (scale is not counted). The object's height becomes exactly
// that, with its top edge kept where it was, so a scroll view over it stops
// at its last shown child. Hidden children take no room. Horizontal places
// and widths are left alone. Needs a RectTransform on the object and its
// children; children without one are skipped.
#include "platform/core/component.h"

namespace vl::ui {

class ColumnLayout : public Component {
 public:
  float spacing = 0;
  float padding = 0;

  void update() override { layOut(); }
  // At once, for a caller that has just shown or hidden children.
  void layOut();
};

}  // namespace vl::ui
