#pragma once
// `RotateObject`: the turntable on a shown shoe. Every frame:
//   - while GlobalValues::PanelCheck (the studio's palette is open): nothing;
//   - else with exactly one finger down and no UI control selected: the
//     finger's sideways movement this frame turns the object's local y angle
//     by -0.2 degrees per pixel;
//   - else while GlobalValues::Done (the finished state): -0.5 degrees about
//     its own y axis. That is per frame, so the idle speed follows the frame
//     rate (30 degrees a second at 60 fps, 15 at 30).
// No fields: it acts on the object that carries it.
//
// Depends on input, the UI's selected object and the cross-scene state.
#include "platform/core/component.h"

namespace vl {

class RotateObject : public Component {
 public:
  static constexpr float kDragDegreesPerPixel = -0.2f;
  static constexpr float kIdleDegreesPerFrame = -0.5f;

  void update() override;
};

}  // namespace vl
