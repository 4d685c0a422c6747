#pragma once
// ThumbnailTurn: on a 3D design's thumbnail in the gallery. A sideways drag
// across it turns that tile's shoe about its upright axis and asks the
// gallery to draw the thumbnail again; a drag that starts mostly up or down
// is handed to the scroll view, so the grid still scrolls from a thumbnail.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/ui.h"

namespace vl {

class GalleryManager;

class ThumbnailTurn : public Component, public ui::DragHandler {
 public:
  Ref<GameObject> shoe;
  Ref<ui::ScrollRect> scroll;
  Ref<GalleryManager> gallery;
  std::string item;  // the tile's name, "d" + store index
  float degreesPerUnit = 0.6f;

  void onBeginDrag(const ui::PointerEvent& e) override;
  void onDrag(const ui::PointerEvent& e) override;
  void onEndDrag(const ui::PointerEvent& e) override;

 private:
  bool scrolling_ = false;
};

}  // namespace vl
