#pragma once
// The color picker: a hue ring around a saturation/value square, with a
// preview swatch of the current color, on a soft rounded panel.
//
// Build one with `createColorPicker(parent, name, pos, size)` under a UI
// element or canvas. It makes this subtree (names are stable, scene builders
// and the automation driver may look them up):
//   <name>          the panel (an Image), `size` wide and 1.16 * `size` tall,
//                   centred on `pos`; carries the ColorPicker component
//     HueRing       the hue ring; red at the right, hue grows counter-clockwise
//                   (green at the upper left, blue at the lower left)
//     SVSquare      the square inside the ring, tinted with the current hue;
//                   saturation grows to the right, value upwards
//       SVWhite     white-to-clear overlay (saturation)
//       SVBlack     clear-to-black overlay (value)
//     PreviewFrame  the swatch's white frame
//     Preview       the swatch, an Image in the current color (alpha included)
//     HueKnob       the ring's knob
//     SVKnob        the square's knob
//     Sparkle       a ParticleEmitter bursting small bright stars
// Its pictures are drawn in code on first use and shared by every picker
// alive; the square needs no new picture when the hue changes, because the
// two overlays over a hue-tinted square give exactly the HSV color.
//
// Pointer (through the UI events of platform/ui/ui.h): a press on the ring
// picks the hue under the finger and keeps following the finger's angle for
// the rest of the drag, wherever it goes; a press in the square picks
// saturation and value, and the drag keeps following, clamped to the square.
// A press on the panel outside both areas does nothing.
//
// The hook (`onColorTouched`): the game learns that a color was picked from
// it, so consumers apply `color()` once and forget about it. It fires
//   - whenever the color is assigned (`setColor`, `setHsv`, `setAlpha`),
//   - when a press lands on the ring or the square (before any move),
//   - on every pointer update of a drag that began on one of them
//     (its begin and every frame the finger moves).
// On those pointer updates (press and drag) the Sparkle bursts at the
// finger; an assignment by code does not sparkle. The scene builder connects
// the hook to the game's cross-scene "a new color was picked" flag.
//
// Grey and black carry no hue (and black no saturation): assigning one keeps
// the knobs' current hue (and saturation for black), so the ring knob does
// not jump while the color itself is exactly what was assigned.
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/ui.h"

namespace vl {

class GameObject;
class ParticleEmitter;

// Hue, saturation and value, each 0..1 (hue 0 red, 1/3 green, 2/3 blue).
struct Hsv {
  float h = 0, s = 0, v = 0;
};
Hsv hsvFromColor(const Color& c);  // alpha ignored; grey gives hue 0, black saturation 0
Color colorFromHsv(const Hsv& hsv, float alpha = 1);

class ColorPicker : public Component,
                    public ui::PointerDownHandler,
                    public ui::PointerUpHandler,
                    public ui::DragHandler {
 public:
  // See "The hook" above.
  std::function<void()> onColorTouched;
  // The particle effect the pointer updates play (the "Sparkle" child).
  Ref<ParticleEmitter> sparkle;

  Color color() const { return color_; }
  void setColor(Color c);
  Hsv hsv() const { return hsv_; }
  void setHsv(Hsv hsv);
  float hue() const { return hsv_.h; }
  float saturation() const { return hsv_.s; }
  float value() const { return hsv_.v; }
  float alpha() const { return color_.a; }
  void setAlpha(float a);

  // Which area a pointer drag is working on (none between drags).
  enum class Area { none, ring, square };
  Area activeArea() const { return area_; }

  void onPointerDown(const ui::PointerEvent& e) override;
  void onBeginDrag(const ui::PointerEvent& e) override;
  void onDrag(const ui::PointerEvent& e) override;
  void onEndDrag(const ui::PointerEvent& e) override;
  void onPointerUp(const ui::PointerEvent& e) override;

  // Layout, in the picker's own units (its rect's centre is the origin);
  // createColorPicker fills it in, and the knobs and hit areas follow it.
  struct Layout {
    Vec2 ringCentre{0, 0};
    float ringOuter = 0;  // radii
    float ringInner = 0;
    float squareHalf = 0;  // half the square's side; the square shares the ring's centre
  };
  Layout layout;
  // Objects the picker moves and tints (set by createColorPicker).
  Ref<GameObject> hueKnob, svKnob, svSquare, preview;

 private:
  Vec2 localPoint(Vec2 canvasPosition) const;  // canvas units to layout units
  void pointerAt(Vec2 canvasPosition);
  void refresh();  // knobs, square tint and swatch from the current state
  void touched();

  Hsv hsv_{0, 1, 1};
  Color color_{1, 0, 0, 1};
  Area area_ = Area::none;
};

// Builds the picker's subtree under `parent` (see the top of this header) and
// returns its component; it starts at pure red.
ColorPicker& createColorPicker(GameObject& parent, std::string name, Vec2 pos, float size);

}  // namespace vl
