#pragma once
// The screen the game draws to, in pixels (the window's drawable, or the
// off-screen surface when headless). Pointer positions are in these pixels,
// measured from the bottom-left corner.
//
// The UI canvas (1280 x 720 units) is scaled uniformly to fit the screen and
// centred; the bars left over (letterbox) show the clear color.
#include <algorithm>

#include "platform/math.h"

namespace vl {

struct Screen {
  int width = 1280;
  int height = 720;

  float canvasScale() const {
    return std::min(static_cast<float>(width) / kCanvasWidth, static_cast<float>(height) / kCanvasHeight);
  }
  // Canvas units (origin at the canvas centre) to screen pixels and back.
  Vec2 canvasToPixels(Vec2 c) const {
    return Vec2(width * 0.5f, height * 0.5f) + c * canvasScale();
  }
  Vec2 pixelsToCanvas(Vec2 p) const {
    return (p - Vec2(width * 0.5f, height * 0.5f)) / canvasScale();
  }
};

Screen& screen();

}  // namespace vl
