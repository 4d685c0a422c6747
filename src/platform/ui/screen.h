#pragma once
// The screen the game draws to, in pixels (the window's drawable, or the
// off-screen surface when headless). Pointer positions are in these pixels,
// measured from the bottom-left corner.
//
// The game draws in the centred 16:9 area that the 1280 x 720 reference
// scales to (`gameArea()`): cameras that draw to the screen take their
// viewport inside it and the UI canvas (1280 x 720 units) fills it exactly.
// A window of another shape shows black bars beside or above and below it
// (letterbox), so every player sees the picture the scenes were built for.
// Pointer positions stay in whole-screen pixels.
#include <algorithm>
#include <cmath>

#include "platform/core/math.h"

namespace vl {

struct Screen {
  int width = 1280;
  int height = 720;

  float canvasScale() const {
    return std::min(static_cast<float>(width) / kCanvasWidth, static_cast<float>(height) / kCanvasHeight);
  }
  // x, y (bottom-left corner), width, height of the game's area, whole pixels.
  Vec4 gameArea() const {
    const float k = canvasScale();
    const float w = std::round(kCanvasWidth * k), h = std::round(kCanvasHeight * k);
    return {std::floor((static_cast<float>(width) - w) * 0.5f), std::floor((static_cast<float>(height) - h) * 0.5f), w, h};
  }
  bool letterboxed() const {
    const Vec4 a = gameArea();
    return a.z < static_cast<float>(width) || a.w < static_cast<float>(height);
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
