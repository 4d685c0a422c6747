// Decorations the player sticks on the 2D shoe (gems, stickers, studs), the
// designer's six category icons and the sole color swatches.
//
// Decorations are 128 x 128 and drawn at the shoe frame's pixel scale, so a
// gem on the 512 shoe looks like a brooch and a stud like a stud. They are
// full color: decorations are never tinted.
#include <cmath>

#include "shoe_geometry.h"
#include "style.h"
#include "common/portable_math.h"

namespace vl::art2d {

namespace {

// Paints gems, stickers, studs, category badges and sole swatches on fresh canvases and registers
// them under their resource paths. Registration only stores draw functions; main.cpp calls them
// later from several worker threads, so they must not share mutable state. Cut stones pass an
// outline to facetGem, stickers stack their layers by hand or through glossyShape, and badges hand
// their canvas to a small icon function. Paint order matters throughout: shadows go down first and
// glints last, because later layers cover earlier ones.
constexpr int kDecor = 128;

// ---------------------------------------------------------------- gems

// A faceted stone from its outline: a lighter table in the middle, facets
// between table and girdle lit from the top left, sparkles on top.
Canvas facetGem(const std::vector<Vec2>& outline, Vec2 centre, Color base, float table = 0.52f) {
  // Every outline edge gets two triangles that reach in to the matching edge of the table. The
  // points must run in order around the stone; % n joins the last one back to the first.
  Canvas c(kDecor, kDecor);
  Path out;
  out.polygon(outline);
  Mask m = c.mask(out);
  softShadow(c, m, 0.35f, 4, 6);
  c.fill(m, Paint::solid(darken(base, 0.25f)));
  size_t n = outline.size();
  std::vector<Vec2> inner;
  // Scaling about the centre puts inner[i] on the line from the centre to outline[i], so both
  // lists pair up by index. With table 0.52, a point 46 away from the centre gets an inner point
  // 23.92 away.
  for (Vec2 v : outline) inner.push_back(centre + (v - centre) * table);
  const float light = -2.3f;  // from the top left
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = outline[i], b = outline[(i + 1) % n], ia = inner[i], ib = inner[(i + 1) % n];
    Vec2 mid = (a + b) * 0.5f - centre;
    float ang = pm::atan2(mid.y, mid.x);
    // k is 1 when the middle of the edge lies towards the light and 0 on the opposite side. As y
    // grows downwards, -2.3 radians (about -132 degrees) points up and to the left.
    float k = 0.5f + 0.5f * pm::cos(ang - light);
    Color f1 = mix(darken(base, 0.35f), lighten(base, 0.55f), k);
    // The second triangle is shaded against the first: its weight falls from 1 on the far side to
    // 0.3 on the lit side, so the two halves of a facet stay distinct.
    Color f2 = mix(darken(base, 0.2f), lighten(base, 0.35f), 1 - k * 0.7f);
    // The four-sided facet is split along the line from b to ia. Both triangles share that
    // diagonal, so together they cover the facet.
    Vec2 t1[3] = {a, b, ia}, t2[3] = {b, ib, ia};
    Path p1, p2;
    p1.polygon(t1);
    p2.polygon(t2);
    c.fill(p1, f1);
    c.fill(p2, f2);
  }
  Path tab;
  tab.polygon(inner);
  Mask tm = c.mask(tab);
  // Painted after the facets so that the table covers their inner ends.
  c.fill(tm, Paint::linear(centre + Vec2{-20, -20}, centre + Vec2{20, 20}, lighten(base, 0.6f), base));
  // Facet edges.
  for (size_t i = 0; i < n; ++i) {
    Path e;
    e.moveTo(outline[i]);
    e.lineTo(inner[i]);
    c.fill(c.mask(strokeOutline(e, 0.9f)), Paint::solid(withAlpha(lighten(base, 0.7f), 0.5f)));
  }
  c.fill(c.mask(strokeOutline(tab, 1.0f)), Paint::solid(withAlpha(lighten(base, 0.8f), 0.7f)));
  c.fill(c.mask(strokeOutline(out, 2.2f)), Paint::solid(darken(base, 0.55f)));
  // Glints.
  Path glint;
  glint.ellipse(centre.x - 14, centre.y - 14, 9, 5);
  Path g2(Affine::rotateAround(-0.7f, {centre.x - 14, centre.y - 14}));
  g2.ellipse(centre.x - 14, centre.y - 14, 10, 4);
  // Blurring spreads the glint outwards, so it is cut back to the stone's mask to keep it off the
  // shadow and background.
  c.fill(intersect(m, blur(c.mask(g2), 3, kDecor, kDecor)), Paint::solid({1, 1, 1, 0.85f}));
  sparkle(c, centre.x + 18, centre.y - 20, 10, {1, 1, 1, 0.95f});
  sparkle(c, centre.x - 22, centre.y + 14, 5, {1, 1, 1, 0.8f});
  return c;
}

// The n points are evenly spaced in angle and the first is not repeated at the end. With rot at
// -kPi / 2 the first point is at the top: for gemRound that is (64, 18).
std::vector<Vec2> ring(Vec2 c, float rx, float ry, int n, float rot = 0) {
  std::vector<Vec2> v;
  for (int i = 0; i < n; ++i) {
    float a = rot + 2 * kPi * i / n;
    v.push_back({c.x + rx * pm::cos(a), c.y + ry * pm::sin(a)});
  }
  return v;
}

// Turns a closed path into n points spaced evenly along its length, so that curves give facets of
// similar width. The path must yield at least one point, because indices are taken modulo the
// point count.
std::vector<Vec2> sampled(const Path& p, int n) {
  std::vector<Vec2> pts = shoe::points(p);
  // acc[i] is the distance travelled on reaching point i. The loop runs one step past the last
  // point to include the closing edge, so acc has one more entry than pts and its back is the
  // whole perimeter.
  std::vector<float> acc{0};
  for (size_t i = 1; i <= pts.size(); ++i) {
    Vec2 d = pts[i % pts.size()] - pts[i - 1];
    acc.push_back(acc.back() + std::sqrt(d.x * d.x + d.y * d.y));
  }
  std::vector<Vec2> out;
  // k is kept between rounds because t only grows. A perimeter of 360 with n = 18 puts t at 0, 20,
  // 40 and so on up to 340; the full 360 is left out, as it would be the start point again.
  size_t k = 0;
  for (int i = 0; i < n; ++i) {
    float t = acc.back() * i / n;
    while (k + 1 < acc.size() && acc[k + 1] < t) ++k;
    Vec2 a = pts[k % pts.size()], b = pts[(k + 1) % pts.size()];
    float seg = acc[k + 1] - acc[k];
    // Only t = 0 can fall on a segment of no length, when the first two points coincide. The test
    // then avoids dividing zero by zero.
    out.push_back(lerp(a, b, seg > 0 ? (t - acc[k]) / seg : 0));
  }
  return out;
}

Canvas gemRound() { return facetGem(ring({64, 64}, 46, 46, 16, -kPi / 2), {64, 64}, hex(0xff5fa2)); }
Canvas gemHeart() {
  Path h;
  h.heart(64, 62, 98);
  return facetGem(sampled(h, 20), {64, 58}, hex(0xf2455c), 0.5f);
}
Canvas gemStar() {
  Path s;
  s.star(64, 66, 52, 24, 5);
  // The star's own points are used directly. Resampling by distance could step over the tips and
  // blunt them.
  return facetGem(shoe::points(s), {64, 66}, hex(0xffc93c), 0.45f);
}
Canvas gemDrop() {
  Path d;
  d.moveTo(64, 10);
  d.cubicTo(80, 40, 104, 62, 104, 84);
  d.cubicTo(104, 106, 86, 120, 64, 120);
  d.cubicTo(42, 120, 24, 106, 24, 84);
  d.cubicTo(24, 62, 48, 40, 64, 10);
  d.close();
  // The centre sits low, in the wide part of the drop, so the table does too: the tip at y = 10
  // maps to 46 and the bottom at 120 maps to 101.
  return facetGem(sampled(d, 18), {64, 82}, hex(0x21c2d0), 0.5f);
}
Canvas gemEmerald() {
  // A box from (20, 18) to (108, 110) with 18 pixels cut off each corner, listed clockwise on
  // screen.
  std::vector<Vec2> o = {{38, 18}, {90, 18}, {108, 36}, {108, 92}, {90, 110}, {38, 110}, {20, 92}, {20, 36}};
  return facetGem(o, {64, 64}, hex(0x2fcf7a), 0.6f);
}
Canvas gemMarquise() {
  Path m;
  m.moveTo(64, 8);
  m.cubicTo(96, 34, 96, 94, 64, 120);
  m.cubicTo(32, 94, 32, 34, 64, 8);
  m.close();
  Canvas c = facetGem(sampled(m, 18), {64, 64}, hex(0x9b6bff), 0.5f);
  return c;
}
Canvas gemOval() { return facetGem(ring({64, 64}, 52, 38, 18, 0), {64, 64}, hex(0x3d8bff)); }

Canvas pearlCluster() {
  Canvas c(kDecor, kDecor);
  const Vec2 at[] = {{44, 50}, {84, 50}, {64, 84}, {64, 30}, {34, 86}, {94, 86}};
  const float r[] = {20, 20, 22, 13, 13, 13};
  Mask all;
  for (int i = 0; i < 6; ++i) {
    Path p;
    p.circle(at[i].x, at[i].y, r[i]);
    // One mask for the whole cluster gives one shadow, so no pearl throws a shadow onto its
    // neighbour.
    all = unite(all, c.mask(p));
  }
  softShadow(c, all, 0.3f, 4, 6);
  // Painted backwards so that the three large pearls, first in the arrays, end up in front of the
  // small ones.
  for (int i = 5; i >= 0; --i) {
    Path p;
    p.circle(at[i].x, at[i].y, r[i]);
    Mask m = c.mask(p);
    // The highlight is offset in proportion to the radius. The pearl of radius 20 at (44, 50) has
    // its gradient centred on (37, 42) and reaching 30 pixels.
    c.fill(m, Paint::radial({at[i].x - r[i] * 0.35f, at[i].y - r[i] * 0.4f}, r[i] * 1.5f,
                            {{0, hex(0xffffff)}, {0.45f, hex(0xfbeff4)}, {1, hex(0xd7bcd0)}}));
    c.fill(c.mask(strokeOutline(p, 1.4f)), Paint::solid(hex(0xb79aae)));
    Path hl;
    hl.ellipse(at[i].x - r[i] * 0.35f, at[i].y - r[i] * 0.4f, r[i] * 0.3f, r[i] * 0.2f);
    c.fill(blur(c.mask(hl), 2, kDecor, kDecor), Paint::solid({1, 1, 1, 0.9f}));
  }
  sparkle(c, 98, 26, 9, {1, 1, 1, 0.95f});
  return c;
}

// ---------------------------------------------------------------- stickers

void glossyShape(Canvas& c, const Path& p, Color base, float y0, float y1) {
  // y0 and y1 are where the gradient starts and ends, so callers pass roughly the top and bottom
  // of the shape. Each call also lays its own shadow, which falls on parts painted before it.
  Mask m = c.mask(p);
  softShadow(c, m, 0.32f, 4, 6);
  c.fill(m, vgrad(y0, y1, lighten(base, 0.3f), darken(base, 0.12f)));
  // Blurring lowers the mask near its edge but hardly changes it deep inside. The difference is
  // therefore a soft band just within the outline, which darkens the rim and makes the shape look
  // rounded.
  c.fill(subtract(m, blur(m, 8, kDecor, kDecor)), Paint::solid(withAlpha(darken(base, 0.4f), 0.5f)), Blend::Atop);
  c.fill(c.mask(strokeOutline(p, 2.4f)), Paint::solid(darken(base, 0.45f)));
}

Canvas stickerStar() {
  Canvas c(kDecor, kDecor);
  Path s;
  s.roundStar(64, 68, 56, 26, 5, 0.35f);
  glossyShape(c, s, hex(0xffc93c), 12, 120);
  Path hl;
  hl.roundStar(56, 56, 20, 9, 5, 0.4f);
  c.fill(blur(c.mask(hl), 4, kDecor, kDecor), Paint::solid({1, 1, 1, 0.7f}));
  sparkle(c, 98, 28, 9, {1, 1, 1, 1});
  return c;
}

Canvas stickerHeart() {
  Canvas c(kDecor, kDecor);
  Path h;
  h.heart(64, 64, 110);
  glossyShape(c, h, hex(0xff3f6e), 14, 118);
  Path hl(Affine::rotateAround(-0.6f, {42, 42}));
  hl.ellipse(42, 42, 14, 8);
  c.fill(blur(c.mask(hl), 3, kDecor, kDecor), Paint::solid({1, 1, 1, 0.8f}));
  return c;
}

Canvas stickerBow() {
  Canvas c(kDecor, kDecor);
  Color base = hex(0xff6fb0);
  Path tails;
  tails.moveTo(60, 66);
  tails.lineTo(38, 114);
  tails.lineTo(50, 108);
  tails.lineTo(56, 120);
  tails.lineTo(68, 70);
  tails.close();
  tails.moveTo(68, 66);
  tails.lineTo(90, 114);
  tails.lineTo(78, 108);
  tails.lineTo(72, 120);
  tails.lineTo(60, 70);
  tails.close();
  Path loops;
  loops.moveTo(64, 60);
  loops.cubicTo(44, 30, 10, 24, 10, 50);
  loops.cubicTo(10, 78, 44, 80, 64, 62);
  loops.close();
  loops.moveTo(64, 60);
  loops.cubicTo(84, 30, 118, 24, 118, 50);
  loops.cubicTo(118, 78, 84, 80, 64, 62);
  loops.close();
  Mask all = unite(c.mask(tails), c.mask(loops));
  softShadow(c, all, 0.3f, 4, 6);
  // Back to front: tails, loops, then the knot, which hides where the others meet. The tails are
  // slightly darker so that they sit behind the loops.
  glossyShape(c, tails, darken(base, 0.1f), 60, 120);
  glossyShape(c, loops, base, 26, 80);
  // Folds inside the loops.
  for (float s : {-1.0f, 1.0f}) {
    // s mirrors the fold about x = 64: it ends at x = 20 for the left loop and x = 108 for the
    // right.
    Path f;
    f.moveTo(64 + s * 8, 58);
    f.quadTo(64 + s * 30, 44, 64 + s * 44, 50);
    c.fill(c.mask(strokeOutline(f, 2.4f)), Paint::solid(withAlpha(darken(base, 0.4f), 0.6f)));
  }
  Path knot;
  knot.roundRect(54, 50, 20, 24, 7);
  glossyShape(c, knot, lighten(base, 0.05f), 50, 74);
  return c;
}

Canvas studRound() {
  Canvas c(kDecor, kDecor);
  Path p;
  p.circle(64, 64, 34);
  Mask m = c.mask(p);
  softShadow(c, m, 0.4f, 4, 6);
  // The gradient starts up and left of the stud's middle. The far rim is about 52 pixels from that
  // point, so the darkest stop, at 50, is reached only at the lower right.
  c.fill(m, Paint::radial({52, 50}, 50, {{0, hex(0xffffff)}, {0.4f, hex(0xd8d6e0)}, {0.8f, hex(0x8e8a9c)}, {1, hex(0x6c6878)}}));
  c.fill(c.mask(strokeOutline(p, 2)), Paint::solid(hex(0x55515f)));
  sparkle(c, 50, 48, 9, {1, 1, 1, 1});
  return c;
}

Canvas studPyramid() {
  Canvas c(kDecor, kDecor);
  Vec2 a{26, 26}, b{102, 26}, d{102, 102}, e{26, 102}, m{64, 64};
  Path sq;
  Vec2 box[4] = {a, b, d, e};
  sq.polygon(box);
  softShadow(c, c.mask(sq), 0.4f, 4, 6);
  // Sides in the order top, right, bottom, left, meeting at m. The colors below use the same
  // order, with top and left the lighter ones, as if lit from the top left.
  const Vec2 tri[4][3] = {{a, b, m}, {b, d, m}, {d, e, m}, {e, a, m}};
  const Color col[4] = {hex(0xf6f4fa), hex(0xb8b4c4), hex(0x77738a), hex(0xd8d4e2)};
  for (int i = 0; i < 4; ++i) {
    Path t;
    t.polygon(tri[i]);
    c.fill(t, col[i]);
  }
  for (Vec2 v : box) {
    Path l;
    l.moveTo(v);
    l.lineTo(m);
    c.stroke(l, 1.2f, hex(0xffffff, 0.6f));
  }
  c.fill(c.mask(strokeOutline(sq, 2)), Paint::solid(hex(0x55515f)));
  sparkle(c, 56, 46, 8, {1, 1, 1, 1});
  return c;
}

Canvas stickerFlower() {
  Canvas c(kDecor, kDecor);
  Path petals;
  for (int k = 0; k < 5; ++k) {
    Path one(Affine::rotateAround(k * 2 * kPi / 5, {64, 64}));
    one.ellipse(64, 36, 20, 28);
    petals.append(one);
  }
  Mask pm = c.mask(petals);
  softShadow(c, pm, 0.3f, 4, 6);
  // The petals are filled through one mask, so a single gradient runs outwards from the flower's
  // middle. The loop below then outlines each petal separately, which keeps whole edges visible
  // where petals overlap.
  c.fill(pm, Paint::radial({64, 64}, 60, {{0, hex(0xffd3e6)}, {1, hex(0xff7fb6)}}));
  for (int k = 0; k < 5; ++k) {
    Path one(Affine::rotateAround(k * 2 * kPi / 5, {64, 64}));
    one.ellipse(64, 36, 20, 28);
    c.fill(c.mask(strokeOutline(one, 2)), Paint::solid(hex(0xd84a8a)));
  }
  Path ctr;
  ctr.circle(64, 64, 15);
  c.fill(ctr, Paint::radial({60, 60}, 18, {{0, hex(0xfff2a8)}, {1, hex(0xf5a623)}}));
  c.fill(c.mask(strokeOutline(ctr, 2)), Paint::solid(hex(0xc77d12)));
  return c;
}

Canvas stickerButterfly() {
  Canvas c(kDecor, kDecor);
  Mask wings;
  Path all;
  // Each point is written as 64 plus s times an offset, so one set of numbers draws both sides.
  // The upper wing's offset of 58 ends at x = 6 on the left and 122 on the right.
  for (float s : {-1.0f, 1.0f}) {
    Path up;
    up.moveTo(64, 58);
    up.cubicTo(64 + s * 20, 18, 64 + s * 60, 8, 64 + s * 58, 40);
    up.cubicTo(64 + s * 56, 60, 64 + s * 30, 66, 64, 64);
    up.close();
    Path lo;
    lo.moveTo(64, 66);
    lo.cubicTo(64 + s * 40, 62, 64 + s * 50, 90, 64 + s * 36, 106);
    lo.cubicTo(64 + s * 22, 118, 64 + s * 6, 96, 64, 70);
    lo.close();
    all.append(up);
    all.append(lo);
  }
  Mask m = c.mask(all);
  softShadow(c, m, 0.3f, 4, 6);
  c.fill(m, Paint::radial({64, 60}, 60, {{0, hex(0xffe07a)}, {0.5f, hex(0xff9a3d)}, {1, hex(0xe0368a)}}));
  for (float s : {-1.0f, 1.0f}) {
    Path dot;
    dot.circle(64 + s * 40, 36, 7);
    dot.circle(64 + s * 34, 92, 5);
    c.fill(dot, hex(0xffffff, 0.85f));
  }
  c.fill(c.mask(strokeOutline(all, 2.2f)), Paint::solid(hex(0x7a1f4f)));
  Path body;
  // Painted over the wings to cover the seam where the two sides meet.
  body.roundRect(60, 44, 8, 54, 4);
  c.fill(body, hex(0x4a2350));
  for (float s : {-1.0f, 1.0f}) {
    Path ant;
    ant.moveTo(64, 46);
    ant.quadTo(64 + s * 6, 30, 64 + s * 14, 26);
    c.stroke(ant, 2.2f, hex(0x4a2350));
  }
  return c;
}

Canvas stickerCrown() {
  Canvas c(kDecor, kDecor);
  Path cr;
  cr.moveTo(18, 96);
  cr.lineTo(14, 44);
  cr.lineTo(40, 66);
  cr.lineTo(64, 30);
  cr.lineTo(88, 66);
  cr.lineTo(114, 44);
  cr.lineTo(110, 96);
  cr.close();
  Mask m = c.mask(cr);
  Path band;
  band.roundRect(16, 90, 96, 18, 6);
  Mask bm = c.mask(band);
  softShadow(c, unite(m, bm), 0.3f, 4, 6);
  c.fill(m, vgrad(30, 100, hex(0xffe58a), hex(0xf0a020)));
  c.fill(c.mask(strokeOutline(cr, 2.2f)), Paint::solid(hex(0xa8650c)));
  // The band spans y = 90 to 108 and is filled after the crown, so it hides the crown's lower edge
  // at 96.
  c.fill(bm, vgrad(90, 108, hex(0xffd35a), hex(0xd88a10)));
  c.fill(c.mask(strokeOutline(band, 2.2f)), Paint::solid(hex(0xa8650c)));
  // These repeat the three upper points of the crown's outline above; move them together or the
  // balls come off their tips.
  const Vec2 tips[3] = {{14, 44}, {64, 30}, {114, 44}};
  for (Vec2 t : tips) {
    Path b;
    b.circle(t.x, t.y, 7);
    c.fill(b, Paint::radial({t.x - 2, t.y - 2}, 8, {{0, hex(0xfff6d0)}, {1, hex(0xf5b52a)}}));
    c.fill(c.mask(strokeOutline(b, 1.6f)), Paint::solid(hex(0xa8650c)));
  }
  const Color jewels[3] = {hex(0xf2455c), hex(0x3d8bff), hex(0x2fcf7a)};
  for (int i = 0; i < 3; ++i) {
    Path j;
    // The jewels sit at x = 40, 64 and 88, with y = 99 halfway down the band. Their highlights are
    // shifted 1.5 pixels up and left.
    j.circle(40 + i * 24.0f, 99, 5.5f);
    c.fill(j, jewels[i]);
    Path h;
    h.circle(38.5f + i * 24.0f, 97.5f, 1.8f);
    c.fill(h, hex(0xffffff, 0.9f));
  }
  sparkle(c, 84, 50, 7, {1, 1, 1, 1});
  return c;
}

// ---------------------------------------------------------------- categories

Canvas categoryBadge(Color base, const std::function<void(Canvas&)>& icon) {
  Canvas c(128, 128);
  Path ring;
  ring.circle(64, 62, 58);
  Mask rm = c.mask(ring);
  softShadow(c, rm, 0.3f, 4, 8);
  c.fill(rm, Paint::solid(pal::white));
  Path disc;
  // Seven pixels smaller in radius than the white circle, which leaves a rim of that width. The
  // gradient ends and the gloss box follow the disc's bounds, from (13, 11) and 102 wide, so they
  // must change along with it.
  disc.circle(64, 62, 51);
  Mask dm = c.mask(disc);
  c.fill(dm, vgrad(11, 113, lighten(base, 0.25f), darken(base, 0.08f)));
  gloss(c, dm, 13, 11, 102, 102, 0.4f);
  // The icon goes on last, straight onto the finished badge, and has to place itself in the same
  // 128 pixel coordinates.
  icon(c);
  return c;
}

void iconUpper(Canvas& c) { drawIcon(c, Icon::Shoe, 64, 64, 78); }

void iconHeel(Canvas& c) {
  Path h;
  h.moveTo(40, 38);
  h.lineTo(90, 32);
  h.cubicTo(88, 60, 80, 86, 79, 100);
  h.lineTo(70, 100);
  h.cubicTo(68, 80, 60, 52, 40, 38);
  h.close();
  Mask m = c.mask(h);
  Path lift;
  lift.roundRect(67, 96, 14, 7, 2);
  // Joined before the shadow and fill, so the heel and its lift read as one silhouette.
  m = unite(m, c.mask(lift));
  c.shadow(m, {0, 0, 0, 0.25f}, 0, 3, 3);
  c.fill(m, Paint::solid(pal::white));
}

void iconSole(Canvas& c) {
  // The real sole outline, scaled into the badge and thickened.
  Path sole;
  // Held in a variable so that the path outlives the loop over its contours.
  const Path source = shoe::solePath();
  for (const Contour& k : source.contours()) {
    std::vector<Vec2> pts;
    // One fifth of the size, then shifted into the disc: the source point (260, 260) lands on (64,
    // 62), the middle of the badge.
    for (Vec2 v : k.points) pts.push_back({v.x * 0.2f + 12, v.y * 0.2f + 10});
    sole.polygon(pts);
  }
  Mask m = dilate(c.mask(sole), 3, 128, 128);
  Path drop;
  drop.moveTo(64, 24);
  drop.cubicTo(74, 38, 82, 46, 82, 56);
  drop.cubicTo(82, 66, 74, 72, 64, 72);
  drop.cubicTo(54, 72, 46, 66, 46, 56);
  drop.cubicTo(46, 46, 54, 38, 64, 24);
  drop.close();
  m = unite(m, c.mask(drop));
  c.shadow(m, {0, 0, 0, 0.25f}, 0, 3, 3);
  c.fill(m, Paint::solid(pal::white));
}

void iconPattern(Canvas& c) {
  Path sw;
  sw.roundRect(30, 28, 68, 68, 12);
  Mask m = c.mask(sw);
  Path dots;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) dots.circle(44 + x * 20.0f, 42 + y * 20.0f, 6);
  c.shadow(m, {0, 0, 0, 0.25f}, 0, 3, 3);
  // The dots are cut out of the tile instead of being painted on, so whatever lies beneath shows
  // through them.
  c.fill(subtract(m, c.mask(dots)), Paint::solid(pal::white));
}

void iconGem(Canvas& c) {
  std::vector<Vec2> d = {{40, 44}, {52, 30}, {76, 30}, {88, 44}, {64, 98}};
  Path p;
  p.polygon(d);
  Mask m = c.mask(p);
  c.shadow(m, {0, 0, 0, 0.25f}, 0, 3, 3);
  c.fill(m, Paint::solid(pal::white));
  Path lines;
  lines.moveTo(40, 44);
  lines.lineTo(88, 44);
  lines.moveTo(56, 44);
  lines.lineTo(64, 98);
  lines.moveTo(72, 44);
  lines.lineTo(64, 98);
  lines.moveTo(52, 30);
  lines.lineTo(56, 44);
  lines.moveTo(76, 30);
  lines.lineTo(72, 44);
  // Strokes have width and would poke out where they end on the outline; the intersection trims
  // them to the stone.
  c.fill(intersect(m, c.mask(strokeOutline(lines, 2.6f))), Paint::solid(hex(0x8e5cf7, 0.55f)));
}

void iconStickers(Canvas& c) {
  Path s;
  s.roundStar(50, 54, 26, 12, 5, 0.3f);
  Path h;
  h.heart(82, 80, 40);
  Mask m = unite(c.mask(s), c.mask(h));
  c.shadow(m, {0, 0, 0, 0.25f}, 0, 3, 3);
  c.fill(m, Paint::solid(pal::white));
}

// ---------------------------------------------------------------- sole swatches

Canvas soleSwatch(Color col) {
  Canvas c(128, 128);
  Path chip;
  chip.roundRect(14, 44, 100, 40, 20);
  Mask m = c.mask(chip);
  softShadow(c, m, 0.3f, 4, 6);
  c.fill(m, vgrad(44, 84, lighten(col, 0.25f), darken(col, 0.15f)));
  Path tread;
  // Six bars, 14 pixels apart, starting at x = 26; the last ends at 104, inside the chip's right
  // edge at 114.
  for (int i = 0; i < 6; ++i) tread.roundRect(26 + i * 14.0f, 74, 8, 5, 2);
  c.fill(intersect(m, c.mask(tread)), Paint::solid(withAlpha(darken(col, 0.4f), 0.5f)));
  Path shine;
  shine.roundRect(26, 50, 60, 8, 4);
  c.fill(blur(c.mask(shine), 3, 128, 128), Paint::solid({1, 1, 1, 0.55f}));
  c.fill(c.mask(strokeOutline(chip, 2.4f)), Paint::solid(darken(col, 0.5f)));
  return c;
}

}  // namespace

// Appends to the catalogue without drawing. Table position sets the number in the category and
// swatch paths, so reordering those rows renames pictures. Paths must be unique, as main.cpp stops
// with an error on a repeat.
void addDecorationPictures(Catalogue& cat) {
  struct Cat {
    const char* what;
    Color base;
    void (*icon)(Canvas&);
  };
  const Cat cats[] = {
      {"category 0 icon: uppers", hex(0xff5fa2), iconUpper},     {"category 1 icon: heels", hex(0x8e5cf7), iconHeel},
      {"category 2 icon: sole color", hex(0x21b8c9), iconSole},  {"category 3 icon: patterns", hex(0xffa81f), iconPattern},
      {"category 4 icon: gems", hex(0x4d9bff), iconGem},         {"category 5 icon: stickers", hex(0x4fc56a), iconStickers},
  };
  for (int i = 0; i < 6; ++i) {
    Cat k = cats[i];
    // k is captured by value because the lambda runs after this function has returned, when the
    // local table is gone. The swatch lambda below copies rgb for the same reason.
    cat.push_back({"catagory/" + std::to_string(i), k.what, [k] { return categoryBadge(k.base, k.icon); }});
  }
  struct Swatch {
    const char* what;
    uint32_t rgb;
  };
  const Swatch swatches[] = {{"black", 0x2b2733}, {"white", 0xf4f2f6}, {"red", 0xe23b4e},
                             {"gold", 0xf0b429}, {"pink", 0xff7fb6}, {"teal", 0x21b8a9}};
  for (int i = 0; i < 6; ++i) {
    char name[16];
    // Numbering starts at 01, so black is items2/01 and teal items2/06. Such a name takes nine
    // characters and a terminator, which fits the buffer.
    std::snprintf(name, sizeof name, "items2/%02d", i + 1);
    uint32_t rgb = swatches[i].rgb;
    cat.push_back({name, std::string("sole color swatch: ") + swatches[i].what, [rgb] { return soleSwatch(hex(rgb)); }});
  }
  struct Deco {
    const char* path;
    const char* what;
    Canvas (*draw)();
  };
  const Deco decos[] = {
      {"items4/01", "gem: pink round brilliant", gemRound}, {"items4/02", "gem: red heart", gemHeart},
      {"items4/03", "gem: yellow star", gemStar},           {"items4/04", "gem: aqua drop", gemDrop},
      {"items4/05", "gem: green emerald cut", gemEmerald},   {"items4/06", "gem: purple marquise", gemMarquise},
      {"items4/07", "gem: blue oval", gemOval},             {"items4/08", "gem: pearl cluster", pearlCluster},
      {"items5/01", "sticker: golden star", stickerStar},   {"items5/02", "sticker: glossy heart", stickerHeart},
      {"items5/03", "sticker: satin bow", stickerBow},      {"items5/04", "round silver stud", studRound},
      {"items5/05", "pyramid silver stud", studPyramid},    {"items5/06", "sticker: pink flower", stickerFlower},
      {"items5/07", "sticker: butterfly", stickerButterfly}, {"items5/08", "sticker: golden crown", stickerCrown},
  };
  // These draw functions take no arguments, so the plain function pointer is stored and nothing
  // needs capturing.
  for (const Deco& d : decos) cat.push_back({d.path, std::string(d.what) + " (128 decoration)", d.draw});
}

}  // namespace vl::art2d
