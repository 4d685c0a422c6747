/*
 * Keeps a picked color in two forms, an Hsv and an rgba Color, and turns assignments and pointer
 * positions into both. A press chooses the ring or the square; drag updates then go through
 * pointerAt, which changes only that area's part of the Hsv and recomputes the Color from it.
 * Assignments and pointer updates both end in refresh and then touched, so knobs and tints are
 * current when the hook runs. createColorPicker builds the objects refresh works on and fills in
 * the layout shared by knob placement and hit tests.
 */
#include "platform/ui/color_picker.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/ui/color_picker_internal.h"
#include "platform/core/game_object.h"
#include "platform/gfx/render_components.h"

namespace vl {
namespace {

constexpr float kTwoPi = 6.28318530717959f;
// Below this a channel spread or brightness counts as none (grey, black).
constexpr float kNone = 1e-5f;

float wrap01(float x) {
  x -= std::floor(x);
  // A tiny negative x, such as -1e-9, rounds to exactly 1 after the subtraction; returning 0 keeps
  // the range half-open.
  return x >= 1 ? 0 : x;
}

// Speeds and lengths scale with the picker's size while times do not, so a burst keeps its
// proportions on a picker of any size.
gfx::ParticleSettings sparkleSettings(float size) {
  gfx::ParticleSettings s;
  s.burstCount = 5;
  s.duration = 0.05f;
  s.maxParticles = 96;
  s.lifetimeMin = 0.3f, s.lifetimeMax = 0.55f;
  s.speedMin = 0.15f * size, s.speedMax = 0.45f * size;
  s.coneAngle = 180;
  s.spawnSize = {0.03f * size, 0.03f * size, 0};
  s.drag = 3.0f;
  s.sizeMin = 0.035f * size, s.sizeMax = 0.07f * size;
  s.endSizeScale = 0.2f;
  s.spinMin = -240, s.spinMax = 240;
  s.startColors = {{1, 1, 1, 1}, {1, 0.95f, 0.7f, 1}, {1, 0.8f, 0.92f, 1}};
  s.colorOverLife = {{0, {1, 1, 1, 1}}, {0.6f, {1, 1, 1, 0.9f}}, {1, {1, 1, 1, 0}}};
  s.seed = 7;
  return s;
}

}  // namespace

Hsv hsvFromColor(const Color& c) {
  const float r = std::clamp(c.r, 0.0f, 1.0f), g = std::clamp(c.g, 0.0f, 1.0f), b = std::clamp(c.b, 0.0f, 1.0f);
  const float mx = std::max({r, g, b}), mn = std::min({r, g, b}), spread = mx - mn;
  Hsv out{0, mx > kNone ? spread / mx : 0, mx};
  if (spread > kNone) {
    float h;
    // Red with more blue than green goes negative here: (1, 0, 0.5) gives -0.5, and after the
    // division by 6 wrap01 turns -0.083 into 0.917.
    if (mx == r) h = (g - b) / spread;
    else if (mx == g) h = 2 + (b - r) / spread;
    else h = 4 + (r - g) / spread;
    out.h = wrap01(h / 6);
  }
  return out;
}

// Splits the hue circle into six sectors in which one channel stays at v, one at p, and the third
// ramps by q or t. Hue 0.25 at full s and v gives h = 1.5, sector 1, f = 0.5, q = 0.5, so (0.5, 1,
// 0).
Color colorFromHsv(const Hsv& hsv, float alpha) {
  const float h = wrap01(hsv.h) * 6, s = std::clamp(hsv.s, 0.0f, 1.0f), v = std::clamp(hsv.v, 0.0f, 1.0f);
  const int sector = std::min(int(h), 5);
  const float f = h - float(sector);
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0: return {v, t, p, alpha};
    case 1: return {q, v, p, alpha};
    case 2: return {p, v, t, alpha};
    case 3: return {p, q, v, alpha};
    case 4: return {t, p, v, alpha};
    default: return {v, p, q, alpha};
  }
}

// --- ColorPicker -----------------------------------------------------------------

void ColorPicker::setColor(Color c) {
  Hsv next = hsvFromColor(c);
  if (next.v <= kNone) {
    next.h = hsv_.h;
    next.s = hsv_.s;
  } else if (next.s <= kNone) {
    next.h = hsv_.h;
  }
  hsv_ = next;
  // Taken from the input and not converted back from hsv_, so no rounding creeps in; the next
  // setHsv or pointer update derives it from hsv_ again.
  color_ = {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(c.a, 0.0f, 1.0f)};
  refresh();
  touched();
}

void ColorPicker::setHsv(Hsv hsv) {
  // Hue is cyclic and wraps, so 1 becomes 0, while the other two stop at their ends.
  hsv_ = {wrap01(hsv.h), std::clamp(hsv.s, 0.0f, 1.0f), std::clamp(hsv.v, 0.0f, 1.0f)};
  color_ = colorFromHsv(hsv_, color_.a);
  refresh();
  touched();
}

void ColorPicker::setAlpha(float a) {
  color_.a = std::clamp(a, 0.0f, 1.0f);
  refresh();
  touched();
}

void ColorPicker::onPointerDown(const ui::PointerEvent& e) {
  const Vec2 rel = localPoint(e.canvasPosition) - layout.ringCentre;
  // Generous edges: a finger is wide, and the gap between the two areas
  // belongs to whichever is nearer.
  const float gap = layout.ringInner - layout.squareHalf * std::sqrt(2.0f);
  const float r = glm::length(rel);
  // The gap is measured at the square's corner. With squareHalf 60, ringInner 100 and ringOuter
  // 120 it is about 15: the square takes offsets up to 66 per axis within radius 94, the ring
  // radii 91 to 130. Where the two overlap, the square wins by being tested first.
  if (std::max(std::abs(rel.x), std::abs(rel.y)) <= layout.squareHalf + 0.4f * gap &&
      r <= layout.ringInner - 0.4f * gap) {
    area_ = Area::square;
  } else if (r >= layout.ringInner - 0.6f * gap && r <= layout.ringOuter + 0.5f * (layout.ringOuter - layout.ringInner)) {
    area_ = Area::ring;
  } else {
    area_ = Area::none;
    return;
  }
  pointerAt(e.canvasPosition);
}

void ColorPicker::onBeginDrag(const ui::PointerEvent& e) {
  // The area chosen by the press is not tested again, so a drag may leave it and still steer it.
  if (area_ != Area::none) pointerAt(e.canvasPosition);
}

void ColorPicker::onDrag(const ui::PointerEvent& e) {
  if (area_ != Area::none) pointerAt(e.canvasPosition);
}

void ColorPicker::onEndDrag(const ui::PointerEvent&) { area_ = Area::none; }

void ColorPicker::onPointerUp(const ui::PointerEvent&) { area_ = Area::none; }

Vec2 ColorPicker::localPoint(Vec2 canvasPosition) const {
  const Transform& t = transform();
  const Vec4 local = t.worldToLocal() * Vec4(canvasPosition, 0, 1);
  // The layout is about the rect's centre, wherever the pivot sits.
  const Vec2 pivotOffset = t.rect() ? (t.rect()->pivot - Vec2(0.5f)) * t.rectSize() : Vec2(0);
  // With the pivot at the lower left of a 100 by 116 rect, the centre is local (50, 58); adding
  // the offset (-50, -58) makes it the origin.
  return Vec2(local) + pivotOffset;
}

// Callers check area_ first: with Area::none this would still refresh, fire the hook and sparkle.
void ColorPicker::pointerAt(Vec2 canvasPosition) {
  const Vec2 rel = localPoint(canvasPosition) - layout.ringCentre;
  if (area_ == Area::ring) {
    // At the very centre the angle means nothing: keep the hue.
    if (glm::length(rel) > 1e-4f) hsv_.h = wrap01(std::atan2(rel.y, rel.x) / kTwoPi);
  } else if (area_ == Area::square && layout.squareHalf > 0) {
    // With squareHalf 60, an offset of 30 gives 90 / 120 = 0.75, and one of 90 is clamped to 1.
    hsv_.s = std::clamp((rel.x + layout.squareHalf) / (2 * layout.squareHalf), 0.0f, 1.0f);
    hsv_.v = std::clamp((rel.y + layout.squareHalf) / (2 * layout.squareHalf), 0.0f, 1.0f);
  }
  color_ = colorFromHsv(hsv_, color_.a);
  refresh();
  touched();
  if (ParticleEmitter* p = sparkle.get()) {
    p->transform().setPosition(Vec3(canvasPosition, 0));
    p->play();
  }
}

// Skips each object whose reference is empty, so the color can be set without the widget's
// subtree.
void ColorPicker::refresh() {
  const Vec2 c = layout.ringCentre;
  if (GameObject* k = hueKnob.get()) {
    const float a = hsv_.h * kTwoPi, mid = (layout.ringInner + layout.ringOuter) * 0.5f;
    k->transform().setAnchoredPosition(c + mid * Vec2(std::cos(a), std::sin(a)));
  }
  // The inverse of the square's mapping in pointerAt: saturation 0.75 with squareHalf 60 lands 30
  // right of the centre.
  if (GameObject* k = svKnob.get())
    k->transform().setAnchoredPosition(c + Vec2(hsv_.s - 0.5f, hsv_.v - 0.5f) * (2 * layout.squareHalf));
  if (GameObject* sq = svSquare.get())
    if (auto* img = sq->getComponent<ui::Image>()) img->color = colorFromHsv({hsv_.h, 1, 1});
  if (GameObject* pv = preview.get())
    if (auto* img = pv->getComponent<ui::Image>()) img->color = color_;
}

// The hook runs inside the setters too, so a hook that unconditionally calls one of them would
// recurse without end.
void ColorPicker::touched() {
  if (onColorTouched) onColorTouched();
}

// --- The widget's subtree --------------------------------------------------------------

ColorPicker& createColorPicker(GameObject& parent, std::string name, Vec2 pos, float size) {
  assert(size > 0 && "a color picker needs a size");
  using namespace picker;
  GameObject& root = ui::createElement(parent, std::move(name), pos, {size, size * kHeight});
  ColorPicker& cp = root.addComponent<ColorPicker>();
  cp.layout = {{0, kRingY * size}, kRingOuter * size, kRingInner * size, kSquareHalf * size};

  auto image = [](GameObject& under, std::string n, Vec2 at, Vec2 extent, PictureRef pic,
                  bool target) -> GameObject& {
    GameObject& o = ui::createElement(under, std::move(n), at, extent);
    auto& img = o.addComponent<ui::Image>();
    img.sprite = std::move(pic);
    img.raycastTarget = target;
    return o;
  };
  const Vec2 ring = cp.layout.ringCentre;
  // The panel takes presses anywhere on the picker, so nothing behind it
  // reacts; the picker itself decides which area was meant.
  image(root, "Panel", {0, 0}, Vec2(1 + 2 * kMargin, kHeight + 2 * kMargin) * size, panelPicture(), true);
  // The picture has a clear border, so its extent is enlarged by kRingPad to make the drawn ring
  // match layout.ringOuter.
  image(root, "HueRing", ring, Vec2(2 * kRingOuter * kRingPad * size), ringPicture(), true);
  GameObject& square = image(root, "SVSquare", ring, Vec2(2 * kSquareHalf * size), squarePicture(), true);
  GameObject& white = image(square, "SVWhite", {0, 0}, {0, 0}, whiteFadePicture(), false);
  // Black has to lie over white: on red at s = v = 0.5, white gives (1, 0.5, 0.5) and black halves
  // that to the right (0.5, 0.25, 0.25); the reverse order would give (0.75, 0.5, 0.5).
  GameObject& black = image(square, "SVBlack", {0, 0}, {0, 0}, blackFadePicture(), false);
  for (GameObject* o : {&white, &black}) {
    RectTransform& r = *o->transform().rect();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
  }
  GameObject& preview =
      image(root, "Preview", {0, kPreviewY * size}, Vec2(kPreviewHalfW, kPreviewHalfH) * (2 * size), pillPicture(), false);
  GameObject& hueKnob = image(root, "HueKnob", ring, Vec2(kHueKnob * kKnobPad * size), knobPicture(), false);
  GameObject& svKnob = image(root, "SVKnob", ring, Vec2(kSvKnob * kKnobPad * size), knobPicture(), false);

  GameObject& spark = ui::createElement(root, "Sparkle", ring, {0, 0});
  auto& emitter = spark.addComponent<ParticleEmitter>(sparkleSettings(size));
  emitter.texture = starPicture();
  emitter.billboard = false;
  emitter.additive = true;

  cp.hueKnob = &hueKnob;
  cp.svKnob = &svKnob;
  cp.svSquare = &square;
  cp.preview = &preview;
  cp.sparkle = &emitter;
  // Comes after the layout and references are set, since refresh places the knobs and tints
  // through them.
  cp.setHsv({0, 1, 1});
  return cp;
}

}  // namespace vl
