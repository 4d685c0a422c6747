/*
 * Paints the glossy, candy-like look of a 2D interface onto a Canvas: raised buttons, framed
 * panels, icons, labels and sparkles. Shapes are built as Paths, turned into Masks, combined with
 * unite, subtract and intersect, and then filled with a Paint. Layers go down back to front, so
 * shadow and rim come before the face, and gloss and bevel last. Icons take a separate route:
 * iconMask builds a mask from proportions relative to the icon size, and drawIcon colours it. No
 * state is kept between calls; what persists is the pixels on the canvas.
 */
#include "style.h"

#include <cmath>

namespace vl::art2d {

// Both end points have x = 0, so colour varies with y alone. The coordinates are canvas positions,
// not offsets within the shape being filled.
Paint vgrad(float y0, float y1, Color top, Color bottom) { return Paint::linear({0, y0}, {0, y1}, top, bottom); }

// Keeps one purple tint for the shadows of buttons and panels, leaving strength, drop and blur to
// the caller. It has to run before the shape is filled, or the shadow would land on top of it.
void softShadow(Canvas& c, const Mask& shape, float alpha, int dy, float blur) {
  c.shadow(shape, {0.16f, 0.06f, 0.22f, alpha}, 0, dy, blur);
}

// The box x, y, w, h places the two gradients while the mask limits where they show, so the box
// should match the shape's bounds. The dark foot runs from 55% of the height to the bottom, and
// the white cap fades from strength at the top to 15% of it at that same 55% line.
void gloss(Canvas& c, const Mask& shape, float x, float y, float w, float h, float strength) {
  // Darker foot, then a soft white cap over the upper half.
  c.fill(shape, Paint::linear({0, y + h * 0.55f}, {0, y + h}, {0, 0, 0, 0}, {0.1f, 0, 0.2f, 0.18f}));
  Path cap;
  cap.ellipse(x + w * 0.5f, y + h * 0.08f, w * 0.62f, h * 0.5f);
  // The ellipse is centred near the top edge and spills past the shape, so it is clipped to keep
  // white off the surroundings.
  Mask capMask = intersect(shape, c.mask(cap));
  c.fill(capMask, Paint::linear({0, y}, {0, y + h * 0.55f}, {1, 1, 1, strength}, {1, 1, 1, strength * 0.15f}));
}

// Rim and face are the same rounded rectangle, h - rim tall, with the rim shifted down by rim.
// With y = 0, h = 100 and rim = 10 the face covers 0 to 90 and the rim 10 to 100, leaving a dark
// strip at the bottom, and the pair fills the requested box exactly. The returned mask is the face
// without that strip, so callers can clip further decoration to it.
Mask candyRect(Canvas& c, float x, float y, float w, float h, float r, Color base, float rim) {
  Path rimPath, body;
  rimPath.roundRect(x, y + rim, w, h - rim, r);
  body.roundRect(x, y, w, h - rim, r);
  Mask rimMask = c.mask(rimPath), bodyMask = c.mask(body);
  // Shadow comes from the union of both shapes, so it follows the whole button. A rim of 10 gives
  // a drop of 6 + 2 = 8 and a blur of 16.
  softShadow(c, unite(rimMask, bodyMask), 0.28f, static_cast<int>(rim * 0.6f) + 2, rim + 6);
  c.fill(rimMask, Paint::solid(darken(base, 0.32f)));
  c.fill(bodyMask, vgrad(y, y + h - rim, lighten(base, 0.22f), darken(base, 0.06f)));
  gloss(c, bodyMask, x, y, w, h - rim, 0.5f);
  // A thin light line just inside the top edge reads as a bevel.
  Path inner;
  // Inset by 3 on each side, so w and h - rim must both exceed 6 for the line to have a positive
  // size. The corner radius shrinks by the same 3 to stay parallel to the edge, with a floor of 1.
  inner.roundRect(x + 3, y + 3, w - 6, h - rim - 6, std::max(1.0f, r - 3));
  // Cuts away everything from 45% of the face height downwards, which leaves the light line along
  // the top and upper sides.
  Mask ring = subtract(c.mask(strokeOutline(inner, 2.2f)), c.mask([&] {
                         Path p;
                         p.rect(x, y + (h - rim) * 0.45f, w, h);
                         return p;
                       }()));
  c.fill(intersect(ring, bodyMask), Paint::solid({1, 1, 1, 0.35f}));
  return bodyMask;
}

// Here r is half the total height, rim included. With r = 50 and rim = 10 both circles have radius
// 45: the face spans cy - 50 to cy + 40 and the rim cy - 40 to cy + 50. The button is therefore 90
// wide but 100 tall. As in candyRect, the result is the face mask alone.
Mask candyCircle(Canvas& c, float cx, float cy, float r, Color base, float rim) {
  Path rimPath, body;
  rimPath.circle(cx, cy + rim * 0.5f, r - rim * 0.5f);
  body.circle(cx, cy - rim * 0.5f, r - rim * 0.5f);
  Mask rimMask = c.mask(rimPath), bodyMask = c.mask(body);
  softShadow(c, unite(rimMask, bodyMask), 0.28f, static_cast<int>(rim * 0.6f) + 2, rim + 6);
  c.fill(rimMask, Paint::solid(darken(base, 0.32f)));
  // Top and height of the face circle, used for the gradient and gloss so that they end where the
  // rim starts to show.
  float top = cy - r, h = 2 * r - rim;
  c.fill(bodyMask, vgrad(top, top + h, lighten(base, 0.25f), darken(base, 0.05f)));
  gloss(c, bodyMask, cx - r, top, 2 * r, h, 0.5f);
  Path inner;
  inner.circle(cx, cy - rim * 0.5f, r - rim * 0.5f - 3);
  Path lower;
  // Starts at the face's centre, not at cy, so exactly the lower half of the highlight ring is
  // removed.
  lower.rect(cx - r, cy - rim * 0.5f, 2 * r, 2 * r);
  c.fill(subtract(c.mask(strokeOutline(inner, 2.2f)), c.mask(lower)), Paint::solid({1, 1, 1, 0.35f}));
  return bodyMask;
}

// The border is not stroked: the full shape is filled with the border colour and a smaller shape
// is painted over it, so the fill order matters.
void panel(Canvas& c, float x, float y, float w, float h, float r, Color body, Color border) {
  Path outer;
  outer.roundRect(x, y, w, h, r);
  Mask m = c.mask(outer);
  softShadow(c, m, 0.32f, 8, 16);
  c.fill(m, Paint::solid(border));
  Path inner;
  // Border width is 3.5% of the shorter side but at least 6. A 400 by 300 panel gets 10.5; below a
  // shorter side of about 171 the minimum applies.
  float bw = std::max(6.0f, std::min(w, h) * 0.035f);
  inner.roundRect(x + bw, y + bw, w - 2 * bw, h - 2 * bw, std::max(2.0f, r - bw));
  Mask im = c.mask(inner);
  c.fill(im, vgrad(y, y + h, lighten(body, 0.35f), body));
  // Faint highlight band at the top of the border.
  Path band;
  band.roundRect(x + 2, y + 2, w - 4, bw * 0.9f, r);
  // Subtracting the inner area from the outer one leaves the border ring, so the band cannot tint
  // the panel body.
  c.fill(intersect(c.mask(band), subtract(m, im)), Paint::solid({1, 1, 1, 0.28f}));
}

// ---------------------------------------------------------------- icons

namespace {

// Drawing frame for one icon. Shapes are given in units of the icon size around a centre at 0, 0,
// with y growing downwards, and scaled by s into canvas pixels. With cx = 100 and s = 200, x =
// -0.2 lands at 60. Masks are rasterized at the full W by H, which lets the pieces of an icon be
// combined directly.
struct Ic {
  int W, H;
  float cx, cy, s;
  Vec2 P(float x, float y) const { return {cx + x * s, cy + y * s}; }
  Mask fill(const Path& p) const { return rasterize(p, W, H); }
  // Strokes a polyline; the width is in icon units like the points. Without closed, the last point
  // is not joined to the first.
  Mask line(std::initializer_list<Vec2> pts, float width, bool closed = false) const {
    Path p;
    bool first = true;
    for (Vec2 v : pts) {
      Vec2 q = P(v.x, v.y);
      if (first) p.moveTo(q);
      else p.lineTo(q);
      first = false;
    }
    if (closed) p.close();
    return rasterize(strokeOutline(p, width * s), W, H);
  }
  Mask circle(float x, float y, float r) const {
    Path p;
    p.circle(cx + x * s, cy + y * s, r * s);
    return fill(p);
  }
  Mask rrect(float x, float y, float w, float h, float r) const {
    Path p;
    p.roundRect(cx + x * s, cy + y * s, w * s, h * s, r * s);
    return fill(p);
  }
  // Rounding works by adding a stroke along the outline. Half of a stroke lies outside the edge,
  // hence the factor 2, and the shape grows outwards by round. Allow for that growth when placing
  // neighbouring parts.
  Mask poly(std::initializer_list<Vec2> pts, float round = 0) const {
    std::vector<Vec2> v;
    for (Vec2 q : pts) v.push_back(P(q.x, q.y));
    Path p;
    p.polygon(v);
    Mask m = fill(p);
    if (round > 0) m = unite(m, rasterize(strokeOutline(p, round * s * 2), W, H));
    return m;
  }
  // Angles are in radians and are not scaled; radius and width are in icon units.
  Mask arc(float x, float y, float r, float a0, float a1, float width) const {
    Path p;
    p.arc(cx + x * s, cy + y * s, r * s, r * s, a0, a1);
    return rasterize(strokeOutline(p, width * s), W, H);
  }
};

Mask U(Mask a, const Mask& b) { return unite(a, b); }

// Shared by Sound and SoundOff. The box ends at x = -0.18 and the cone starts at -0.22, an overlap
// that prevents a seam.
Mask speaker(const Ic& k) {
  return U(k.rrect(-0.38f, -0.13f, 0.2f, 0.26f, 0.04f),
           k.poly({{-0.22f, -0.13f}, {0.02f, -0.32f}, {0.02f, 0.32f}, {-0.22f, 0.13f}}, 0.03f));
}

// One closed contour: from the toe along the top edge to the back, down to the heel's foot, up its
// inner side and back along the sole.
Mask highHeel(const Ic& k) {
  Path p;
  auto P = [&](float x, float y) { return k.P(x, y); };
  p.moveTo(P(-0.46f, 0.18f));
  p.cubicTo(P(-0.46f, 0.04f), P(-0.3f, 0.0f), P(-0.12f, 0.02f));
  p.cubicTo(P(0.02f, 0.03f), P(0.14f, -0.12f), P(0.22f, -0.26f));
  p.cubicTo(P(0.28f, -0.36f), P(0.44f, -0.36f), P(0.46f, -0.24f));
  p.lineTo(P(0.42f, 0.36f));
  p.lineTo(P(0.34f, 0.36f));
  p.lineTo(P(0.32f, -0.06f));
  p.cubicTo(P(0.2f, 0.02f), P(0.08f, 0.18f), P(-0.02f, 0.2f));
  p.lineTo(P(-0.4f, 0.22f));
  p.close();
  return k.fill(p);
}

}  // namespace

// Builds the icon's shape without drawing it, on a W by H mask centred at cx, cy. Each case
// returns on its own, and a value matching no case yields a default-constructed Mask.
Mask iconMask(Icon icon, int W, int H, float cx, float cy, float size) {
  Ic k{W, H, cx, cy, size};
  switch (icon) {
    case Icon::Play: return k.poly({{-0.2f, -0.3f}, {0.32f, 0}, {-0.2f, 0.3f}}, 0.07f);
    case Icon::Sound:
      return U(U(speaker(k), k.arc(0.04f, 0, 0.17f, -0.9f, 0.9f, 0.075f)), k.arc(0.04f, 0, 0.32f, -0.85f, 0.85f, 0.075f));
    case Icon::SoundOff:
      return U(U(speaker(k), k.line({{0.12f, -0.14f}, {0.38f, 0.14f}}, 0.09f)), k.line({{0.12f, 0.14f}, {0.38f, -0.14f}}, 0.09f));
    case Icon::Star: {
      Path p;
      p.roundStar(cx, cy + size * 0.03f, size * 0.48f, size * 0.22f, 5, 0.35f);
      return k.fill(p);
    }
    case Icon::Grid:
      return U(U(k.rrect(-0.38f, -0.38f, 0.34f, 0.34f, 0.08f), k.rrect(0.04f, -0.38f, 0.34f, 0.34f, 0.08f)),
               U(k.rrect(-0.38f, 0.04f, 0.34f, 0.34f, 0.08f), k.rrect(0.04f, 0.04f, 0.34f, 0.34f, 0.08f)));
    case Icon::Share:
      return U(U(U(k.circle(0.24f, -0.26f, 0.13f), k.circle(-0.24f, 0, 0.13f)), k.circle(0.24f, 0.26f, 0.13f)),
               U(k.line({{0.24f, -0.26f}, {-0.24f, 0}}, 0.07f), k.line({{-0.24f, 0}, {0.24f, 0.26f}}, 0.07f)));
    case Icon::Back:
      return U(k.line({{0.3f, 0}, {-0.26f, 0}}, 0.15f), k.line({{-0.02f, -0.27f}, {-0.29f, 0}, {-0.02f, 0.27f}}, 0.15f));
    case Icon::Close:
      return U(k.line({{-0.25f, -0.25f}, {0.25f, 0.25f}}, 0.16f), k.line({{-0.25f, 0.25f}, {0.25f, -0.25f}}, 0.16f));
    case Icon::Check: return k.line({{-0.3f, 0.02f}, {-0.08f, 0.24f}, {0.32f, -0.22f}}, 0.16f);
    case Icon::Save: {
      Mask body = k.poly({{-0.34f, -0.34f}, {0.2f, -0.34f}, {0.34f, -0.2f}, {0.34f, 0.34f}, {-0.34f, 0.34f}}, 0.05f);
      // Order matters: the slot is cut first and the small shutter is then added inside it. Added
      // earlier, the shutter would be cut away too, as it lies wholly within the slot.
      body = subtract(body, k.rrect(-0.2f, -0.34f, 0.34f, 0.22f, 0.02f));
      body = U(body, k.rrect(0.02f, -0.3f, 0.08f, 0.14f, 0.01f));
      body = subtract(body, k.rrect(-0.22f, 0.04f, 0.44f, 0.24f, 0.04f));
      return body;
    }
    case Icon::Edit:
    case Icon::Pencil: {
      // Drawn pointing right, then turned so the tip points down-left.
      Affine turn = Affine::rotateAround(kPi * 0.75f, {cx, cy});
      float s = size;
      Path eraser(turn);
      eraser.roundRect(cx - 0.42f * s, cy - 0.13f * s, 0.12f * s, 0.26f * s, 0.06f * s);
      Path body(turn);
      body.moveTo(cx - 0.26f * s, cy - 0.13f * s);
      body.lineTo(cx + 0.16f * s, cy - 0.13f * s);
      body.lineTo(cx + 0.42f * s, cy);
      body.lineTo(cx + 0.16f * s, cy + 0.13f * s);
      body.lineTo(cx - 0.26f * s, cy + 0.13f * s);
      body.close();
      // At x = 0.33 the body's taper is 0.13 * 0.09 / 0.26 = 0.045 on either side, the same as
      // this triangle. Subtracting it therefore takes off the whole end of the body, leaving a
      // flat face there.
      Path lead(turn);
      lead.moveTo(cx + 0.33f * s, cy - 0.045f * s);
      lead.lineTo(cx + 0.42f * s, cy);
      lead.lineTo(cx + 0.33f * s, cy + 0.045f * s);
      lead.close();
      return subtract(U(k.fill(eraser), k.fill(body)), k.fill(lead));
    }
    case Icon::Exit: {
      // The frame is left open on the right between y = -0.2 and 0.2, and the arrow passes out
      // through that gap.
      Mask door = k.line({{0.06f, -0.2f}, {0.06f, -0.36f}, {-0.34f, -0.36f}, {-0.34f, 0.36f}, {0.06f, 0.36f}, {0.06f, 0.2f}}, 0.11f);
      return U(U(door, k.line({{-0.12f, 0}, {0.36f, 0}}, 0.12f)), k.line({{0.18f, -0.18f}, {0.37f, 0}, {0.18f, 0.18f}}, 0.12f));
    }
    case Icon::Next: return k.line({{-0.1f, -0.28f}, {0.16f, 0}, {-0.1f, 0.28f}}, 0.17f);
    case Icon::Prev: return k.line({{0.1f, -0.28f}, {-0.16f, 0}, {0.1f, 0.28f}}, 0.17f);
    case Icon::Home: {
      Mask roof = k.poly({{0, -0.36f}, {0.38f, -0.02f}, {-0.38f, -0.02f}}, 0.04f);
      Mask body = k.rrect(-0.26f, -0.08f, 0.52f, 0.42f, 0.05f);
      // The doorway reaches 0.36, past the wall's bottom at 0.34, so it is open at the floor
      // instead of leaving a sliver below.
      return subtract(U(roof, body), k.rrect(-0.07f, 0.1f, 0.14f, 0.26f, 0.04f));
    }
    case Icon::Heart: {
      Path p;
      p.heart(cx, cy, size * 0.86f);
      return k.fill(p);
    }
    case Icon::Palette: {
      Path p;
      auto P = [&](float x, float y) { return k.P(x, y); };
      p.moveTo(P(0.02f, -0.4f));
      p.cubicTo(P(0.3f, -0.4f), P(0.44f, -0.2f), P(0.42f, 0.02f));
      p.cubicTo(P(0.4f, 0.18f), P(0.2f, 0.14f), P(0.14f, 0.22f));
      p.cubicTo(P(0.06f, 0.32f), P(0.2f, 0.4f), P(0.02f, 0.4f));
      p.cubicTo(P(-0.26f, 0.4f), P(-0.42f, 0.2f), P(-0.42f, 0));
      // Ends on the starting point, so close() adds no visible edge.
      p.cubicTo(P(-0.42f, -0.24f), P(-0.24f, -0.4f), P(0.02f, -0.4f));
      p.close();
      Mask m = k.fill(p);
      for (Vec2 d : {Vec2{-0.22f, -0.08f}, Vec2{-0.06f, -0.24f}, Vec2{0.16f, -0.22f}, Vec2{-0.2f, 0.16f}})
        m = subtract(m, k.circle(d.x, d.y, 0.075f));
      return m;
    }
    case Icon::Foot:
    case Icon::FootOff: {
      Path sole;
      auto P = [&](float x, float y) { return k.P(x, y); };
      sole.moveTo(P(-0.02f, -0.2f));
      sole.cubicTo(P(0.16f, -0.22f), P(0.22f, -0.06f), P(0.16f, 0.1f));
      sole.cubicTo(P(0.1f, 0.26f), P(0.14f, 0.42f), P(0.0f, 0.43f));
      sole.cubicTo(P(-0.14f, 0.44f), P(-0.14f, 0.28f), P(-0.16f, 0.12f));
      sole.cubicTo(P(-0.2f, -0.06f), P(-0.2f, -0.19f), P(-0.02f, -0.2f));
      sole.close();
      Mask m = k.fill(sole);
      m = U(m, k.circle(-0.13f, -0.32f, 0.085f));
      m = U(m, k.circle(0.0f, -0.37f, 0.065f));
      m = U(m, k.circle(0.1f, -0.34f, 0.055f));
      m = U(m, k.circle(0.18f, -0.28f, 0.047f));
      m = U(m, k.circle(0.24f, -0.2f, 0.04f));
      if (icon == Icon::FootOff) {
        // A wide band is cut before the thinner slash is drawn along its middle, leaving a clear
        // gap of (0.2 - 0.09) / 2 = 0.055 on both sides. In the reverse order the cut would erase
        // the slash.
        m = subtract(m, k.line({{-0.38f, -0.38f}, {0.38f, 0.38f}}, 0.2f));
        m = U(m, k.line({{-0.36f, -0.36f}, {0.36f, 0.36f}}, 0.09f));
      }
      return m;
    }
    case Icon::MenuOpen:
      return U(U(k.rrect(-0.34f, -0.3f, 0.68f, 0.14f, 0.07f), k.rrect(-0.34f, -0.07f, 0.68f, 0.14f, 0.07f)),
               k.rrect(-0.34f, 0.16f, 0.68f, 0.14f, 0.07f));
    case Icon::MenuClose:
      return U(k.line({{-0.26f, 0.06f}, {0, -0.2f}, {0.26f, 0.06f}}, 0.14f),
               k.line({{-0.26f, 0.3f}, {0, 0.04f}, {0.26f, 0.3f}}, 0.14f));
    case Icon::Cart: {
      Mask basket = k.poly({{-0.3f, -0.16f}, {0.36f, -0.16f}, {0.26f, 0.14f}, {-0.22f, 0.14f}}, 0.04f);
      basket = U(basket, k.line({{-0.44f, -0.3f}, {-0.32f, -0.3f}, {-0.22f, 0.14f}}, 0.08f));
      return U(U(basket, k.circle(-0.16f, 0.3f, 0.08f)), k.circle(0.2f, 0.3f, 0.08f));
    }
    case Icon::Plus: return U(k.line({{-0.3f, 0}, {0.3f, 0}}, 0.16f), k.line({{0, -0.3f}, {0, 0.3f}}, 0.16f));
    case Icon::Trash: {
      Mask bin = k.poly({{-0.26f, -0.18f}, {0.26f, -0.18f}, {0.2f, 0.38f}, {-0.2f, 0.38f}}, 0.03f);
      for (float x : {-0.1f, 0.0f, 0.1f}) bin = subtract(bin, k.rrect(x - 0.025f, -0.08f, 0.05f, 0.36f, 0.025f));
      return U(U(bin, k.rrect(-0.34f, -0.32f, 0.68f, 0.1f, 0.04f)), k.rrect(-0.1f, -0.4f, 0.2f, 0.1f, 0.04f));
    }
    case Icon::Gift: {
      Mask box = U(k.rrect(-0.32f, -0.1f, 0.64f, 0.46f, 0.05f), k.rrect(-0.38f, -0.24f, 0.76f, 0.16f, 0.05f));
      // Both cuts run past the edges of the box, so the ribbon splits it from top to bottom and
      // the lid is parted from the base across the full width. The bow is added afterwards because
      // its loops reach into the vertical cut.
      box = subtract(box, k.rrect(-0.06f, -0.26f, 0.12f, 0.64f, 0));
      box = subtract(box, k.rrect(-0.4f, -0.1f, 0.8f, 0.04f, 0));
      Mask bow = U(k.arc(-0.12f, -0.34f, 0.09f, 0, 2 * kPi, 0.07f), k.arc(0.12f, -0.34f, 0.09f, 0, 2 * kPi, 0.07f));
      return U(box, bow);
    }
    case Icon::Shoe: return highHeel(k);
    case Icon::Brush: {
      Path handle(Affine::rotateAround(-kPi / 4, {cx, cy}));
      float s = size;
      handle.roundRect(cx - 0.08f * s, cy - 0.05f * s, 0.5f * s, 0.1f * s, 0.05f * s);
      // Needs the same turn as the handle, or the two would come apart. Minus 45 degrees puts the
      // handle up-right and the bristles down-left.
      Path tip(Affine::rotateAround(-kPi / 4, {cx, cy}));
      tip.moveTo(cx - 0.12f * s, cy - 0.09f * s);
      tip.cubicTo(cx - 0.3f * s, cy - 0.1f * s, cx - 0.36f * s, cy, cx - 0.44f * s, cy + 0.02f * s);
      tip.cubicTo(cx - 0.36f * s, cy + 0.1f * s, cx - 0.22f * s, cy + 0.1f * s, cx - 0.12f * s, cy + 0.09f * s);
      tip.close();
      return U(k.fill(handle), k.fill(tip));
    }
    case Icon::Undo: {
      Mask a = k.arc(0.02f, 0.04f, 0.26f, -kPi * 1.05f, kPi * 0.35f, 0.13f);
      return U(a, k.poly({{-0.44f, -0.06f}, {-0.12f, -0.06f}, {-0.28f, 0.16f}}, 0.02f));
    }
    case Icon::Redo: {  // the undo arrow seen in a mirror
      // Mirroring turns an angle a into pi - a and swaps the ends: 0.35 pi becomes 0.65 pi, and
      // -1.05 pi becomes 2.05 pi. The x values change sign, so a change to Undo has to be repeated
      // here.
      Mask a = k.arc(-0.02f, 0.04f, 0.26f, kPi * 0.65f, kPi * 2.05f, 0.13f);
      return U(a, k.poly({{0.44f, -0.06f}, {0.12f, -0.06f}, {0.28f, 0.16f}}, 0.02f));
    }
    case Icon::Like: {
      Mask palm = k.rrect(-0.14f, -0.06f, 0.48f, 0.42f, 0.1f);
      Mask thumb = k.poly({{-0.12f, -0.02f}, {0.02f, -0.38f}, {0.12f, -0.36f}, {0.12f, -0.02f}}, 0.06f);
      Mask cuff = k.rrect(-0.4f, -0.04f, 0.18f, 0.4f, 0.05f);
      return U(U(palm, thumb), cuff);
    }
    case Icon::Box: {
      Mask top = k.poly({{0, -0.38f}, {0.36f, -0.2f}, {0, -0.02f}, {-0.36f, -0.2f}}, 0.02f);
      // The side faces stop at x = -0.04 and 0.04. Rounding adds 0.02 to both, so a gap of about
      // 0.04 remains to show the edge between them.
      Mask left = k.poly({{-0.36f, -0.12f}, {-0.04f, 0.04f}, {-0.04f, 0.4f}, {-0.36f, 0.22f}}, 0.02f);
      Mask right = k.poly({{0.36f, -0.12f}, {0.04f, 0.04f}, {0.04f, 0.4f}, {0.36f, 0.22f}}, 0.02f);
      return U(U(top, left), right);
    }
    case Icon::Cube: {
      // The outline needs closed = true to get its sixth side. The three inner strokes meet at the
      // centre and form the near corner.
      Mask out = k.line({{0, -0.38f}, {0.34f, -0.19f}, {0.34f, 0.19f}, {0, 0.38f}, {-0.34f, 0.19f}, {-0.34f, -0.19f}}, 0.09f, true);
      return U(out, U(k.line({{-0.34f, -0.19f}, {0, 0}, {0.34f, -0.19f}}, 0.09f), k.line({{0, 0}, {0, 0.38f}}, 0.09f)));
    }
    case Icon::Card: {
      Mask c = k.rrect(-0.4f, -0.26f, 0.8f, 0.52f, 0.07f);
      // The stripe is wider than the card, 0.84 against 0.8, so it cuts cleanly through both side
      // edges.
      c = subtract(c, k.rrect(-0.42f, -0.14f, 0.84f, 0.1f, 0));
      return subtract(c, k.rrect(-0.3f, 0.08f, 0.2f, 0.08f, 0.03f));
    }
  }
  return {};
}

// The mask is made at the canvas's own size, so cx and cy are canvas coordinates. A shadow colour
// with zero alpha skips the shadow. Otherwise its drop is 4% of the size, at least 2 and truncated
// to whole pixels: size 120 gives 4.8, so 4.
void drawIcon(Canvas& c, Icon icon, float cx, float cy, float size, Color fill, Color shadow) {
  Mask m = iconMask(icon, c.width(), c.height(), cx, cy, size);
  if (shadow.a > 0) c.shadow(m, shadow, 0, static_cast<int>(std::max(2.0f, size * 0.04f)), size * 0.05f);
  c.fill(m, Paint::solid(fill));
}

// Outline and shadow scale with the text size but have minimums so that they stay visible on small
// labels. Size 40 gives an outline of 2.4, while sizes under 25 get 1.5.
void buttonLabel(Canvas& c, const std::string& text, float cx, float cy, float size, float maxWidth, Color outline) {
  LabelStyle st;
  st.size = size;
  st.maxWidth = maxWidth;
  st.fill = Paint::solid(pal::white);
  st.outline = outline;
  st.outlineWidth = std::max(1.5f, size * 0.06f);
  st.shadow = {0.1f, 0.0f, 0.2f, 0.3f};
  st.shadowDy = static_cast<int>(std::max(2.0f, size * 0.06f));
  st.shadowBlur = size * 0.08f;
  drawLabel(c, text, cx, cy, st);
}

// Four points at distance r, joined by curves whose control points sit 0.12 r from the centre on
// each axis, which pulls the sides inwards. Raising that factor makes the star fatter.
void sparkle(Canvas& c, float cx, float cy, float r, Color col) {
  Path p;
  p.moveTo(cx, cy - r);
  p.quadTo(cx + r * 0.12f, cy - r * 0.12f, cx + r, cy);
  p.quadTo(cx + r * 0.12f, cy + r * 0.12f, cx, cy + r);
  p.quadTo(cx - r * 0.12f, cy + r * 0.12f, cx - r, cy);
  p.quadTo(cx - r * 0.12f, cy - r * 0.12f, cx, cy - r);
  p.close();
  Mask m = c.mask(p);
  // A blurred copy at half the colour's alpha goes down first as a glow, and the sharp star then
  // covers its middle. The glow reaches beyond r, so leave room around it.
  c.fill(blur(m, r * 0.5f, c.width(), c.height()), Paint::solid(withAlpha(col, col.a * 0.5f)));
  c.fill(m, Paint::solid(col));
}

}  // namespace vl::art2d
