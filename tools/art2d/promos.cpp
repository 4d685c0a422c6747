// The 32 promotion pictures of the cross-promotion panel: made-up apps of
// ours, each an app-icon tile with its own symbol and name. Every name is
// invented for this game.
#include <cmath>

#include "style.h"
#include "common/portable_math.h"

namespace vl::art2d {

namespace {

// Canvases and masks in this file share this size: promo() makes both its canvases S by S, and the
// blur() and dilate() calls are given S as the width and height of their mask. The drawing
// coordinates below are literals for 256, so changing S alone does not scale the pictures.
constexpr int S = 256;
// The rocket's turn, the palette icon, the sun and the snowflake take their centre from here. The
// other symbols have 128 and 104 or their own literals written in, so moving this point shifts
// part of the set and leaves the rest in place.
constexpr float CX = 128, CY = 104;  // symbol centre inside the tile

// Bundles the canvas that a symbol is drawn on with the tile's outline colour, so the draw
// functions need one argument. It holds the canvas by reference and must not outlive it; promo()
// builds one just for the length of the draw call.
struct Ink {
  Canvas& c;
  Color ink;
  // Fills first and strokes the same path afterwards, so the ink line lies on top of the fill's
  // edge. A part drawn later covers the outline of an earlier one where they overlap, which is why
  // the order of parts matters in each symbol.
  void shape(const Path& p, const Paint& fill) const {
    Mask m = c.mask(p);
    c.fill(m, fill);
    c.fill(c.mask(strokeOutline(p, 3.2f)), Paint::solid(ink));
  }
  // The gradient runs from y 40 to y 180 of the canvas, not over the shape's own height. A small
  // part therefore gets a slice of it: the cupcake's cherry, centred at y 54, sits 10% of the way
  // down and is almost wholly the lightened colour.
  void shape(const Path& p, Color fill) const {
    shape(p, vgrad(40, 180, lighten(fill, 0.25f), fill));
  }
  void flat(const Path& p, Color fill) const { c.fill(p, fill); }
  void stroke(const Path& p, float w, Color col) const { c.fill(c.mask(strokeOutline(p, w)), Paint::solid(col)); }
  // The ellipse is blurred as a mask before the white goes on, so the spot has no hard edge. Call
  // it after the shape it belongs to, or that shape's fill will cover it.
  void shine(float x, float y, float rx, float ry) const {
    Path h;
    h.ellipse(x, y, rx, ry);
    c.fill(blur(c.mask(h), 3, S, S), Paint::solid({1, 1, 1, 0.75f}));
  }
};

void cupcake(const Ink& k) {
  Path cup;
  cup.moveTo(88, 118);
  cup.lineTo(168, 118);
  cup.lineTo(156, 170);
  cup.lineTo(100, 170);
  cup.close();
  k.shape(cup, hex(0x4da3ff));
  for (int i = 0; i < 4; ++i) {
    Path l;
    // The pleats start 17 apart at the top and end 15 apart at the bottom, which follows the cup
    // as it narrows from 80 to 56 wide. The first runs from x 102 to 106, the last from 153 to
    // 151.
    l.moveTo(102 + i * 17.0f, 122);
    l.lineTo(106 + i * 15.0f, 166);
    k.stroke(l, 2.5f, hex(0x2b6bc4));
  }
  // The four circles go into one path and are filled through one mask, so the gradient runs across
  // the icing as a whole with no seams between the circles. It is filled directly on the canvas
  // and so gets no ink outline.
  Path icing;
  icing.circle(128, 96, 40);
  icing.circle(98, 112, 18);
  icing.circle(158, 112, 18);
  icing.circle(128, 116, 22);
  Mask im = k.c.mask(icing);
  k.c.fill(im, vgrad(56, 134, hex(0xffd3e6), hex(0xff7fb6)));
  Path cherry;
  cherry.circle(128, 54, 12);
  k.shape(cherry, hex(0xf2455c));
  k.shine(124, 50, 4, 3);
  for (int i = 0; i < 6; ++i) {
    Path sp;
    // The remainders give a scatter that looks loose but is the same on every run. For i = 1 the
    // corner is (104 + 37, 86 + 23) = (141, 109); for i = 2 it wraps round to (130, 106). Corners
    // stay within x 104 to 151 and y 86 to 111, on the icing.
    sp.roundRect(104 + (i * 37) % 48, 86 + (i * 23) % 26, 9, 4, 2);
    k.flat(sp, i % 2 ? hex(0xffffff) : hex(0xffd35a));
  }
}

void rocket(const Ink& k) {
  // The parts are written down for an upright rocket, and each path gets this same turn about the
  // symbol's centre. A new part needs Path(t) too, or it will stand upright beside the tilted
  // body.
  Affine t = Affine::rotateAround(0.6f, {CX, CY});
  // The flame goes first so that the body covers its upper edge at y 150. The fins come after the
  // body and lie over its sides.
  Path flame(t);
  flame.moveTo(116, 150);
  flame.quadTo(128, 196, 140, 150);
  flame.close();
  k.shape(flame, hex(0xffa81f));
  Path body(t);
  body.moveTo(128, 30);
  body.cubicTo(156, 54, 160, 110, 150, 150);
  body.lineTo(106, 150);
  body.cubicTo(96, 110, 100, 54, 128, 30);
  body.close();
  k.shape(body, hex(0xf4f2fa));
  Path fins(t);
  fins.moveTo(104, 118);
  fins.lineTo(84, 156);
  fins.lineTo(108, 150);
  fins.close();
  fins.moveTo(152, 118);
  fins.lineTo(172, 156);
  fins.lineTo(148, 150);
  fins.close();
  k.shape(fins, hex(0xf2455c));
  Path win(t);
  win.circle(128, 88, 15);
  k.shape(win, hex(0x4da3ff));
}

void fish(const Ink& k) {
  // Drawn before the body, whose ellipse reaches to x 176 and hides the root of the tail at x 160.
  Path tail;
  tail.moveTo(160, 104);
  tail.lineTo(200, 74);
  tail.quadTo(190, 104, 200, 134);
  tail.close();
  k.shape(tail, hex(0xff8a3d));
  Path body;
  body.ellipse(118, 104, 58, 40);
  k.shape(body, hex(0xffa85c));
  for (int i = 0; i < 2; ++i) {
    Path st;
    st.moveTo(112 + i * 26.0f, 66);
    st.quadTo(120 + i * 26.0f, 104, 112 + i * 26.0f, 142);
    // The stripes are cut to the body's mask because their ends run past its curved edge in
    // places. The second stripe ends at x 138, where the body reaches from about y 66.5 to 141.5,
    // while the stripe runs from 66 to 142.
    k.c.fill(intersect(k.c.mask(body), k.c.mask(strokeOutline(st, 9))), Paint::solid(hex(0xffffff, 0.9f)));
  }
  Path eye;
  eye.circle(88, 96, 10);
  k.flat(eye, pal::white);
  Path pupil;
  pupil.circle(86, 97, 5);
  k.flat(pupil, hex(0x2a1640));
  for (int i = 0; i < 3; ++i) {
    Path b;
    // Each bubble is 6 further left, 18 higher and 2 wider in radius than the one before: centres
    // (60, 60), (54, 42), (48, 24) with radii 5, 7, 9.
    b.circle(60 - i * 6.0f, 60 - i * 18.0f, 5 + i * 2.0f);
    k.stroke(b, 2.5f, hex(0xffffff, 0.9f));
  }
}

void catFace(const Ink& k) {
  Path ears;
  ears.moveTo(74, 86);
  ears.lineTo(84, 38);
  ears.lineTo(114, 66);
  ears.close();
  ears.moveTo(182, 86);
  ears.lineTo(172, 38);
  ears.lineTo(142, 66);
  ears.close();
  k.shape(ears, hex(0xb9b3c8));
  Path head;
  head.ellipse(128, 110, 62, 52);
  k.shape(head, hex(0xd8d2e4));
  // One pass per side: s mirrors the x offsets about the centre line, giving eyes at x 104 and
  // 152. The highlight's + 2 is not multiplied by s, so both glints sit on the same side of their
  // eye, as from one light.
  for (float s : {-1.0f, 1.0f}) {
    Path e;
    e.ellipse(128 + s * 24, 102, 8, 11);
    k.flat(e, hex(0x2a1640));
    Path h;
    h.circle(128 + s * 24 + 2, 98, 3);
    k.flat(h, pal::white);
    for (int w = -1; w <= 1; ++w) {
      Path wh;
      // The whiskers fan out because they start 6 apart and end 12 apart. The upper one rises from
      // y 118 to 106, while the lower one stays level at 130.
      wh.moveTo(128 + s * 34, 124 + w * 6.0f);
      wh.lineTo(128 + s * 76, 118 + w * 12.0f);
      k.stroke(wh, 2, hex(0x6a6478));
    }
  }
  Path nose;
  nose.moveTo(120, 118);
  nose.lineTo(136, 118);
  nose.lineTo(128, 127);
  nose.close();
  k.flat(nose, hex(0xff7fa0));
}

void flower(const Ink& k) {
  Path stem;
  stem.moveTo(128, 110);
  stem.quadTo(120, 150, 128, 180);
  k.stroke(stem, 7, hex(0x3fb35a));
  for (int i = 0; i < 6; ++i) {
    // One upright petal is turned about the flower's centre in steps of 60 degrees. Its lower end
    // stops at y 88, just short of the centre at y 90, and the disc of radius 18 drawn last hides
    // where the petals meet.
    Path pet(Affine::rotateAround(i * kPi / 3, {128, 90}));
    pet.ellipse(128, 58, 18, 30);
    k.shape(pet, hex(0xff7fb6));
  }
  Path ctr;
  ctr.circle(128, 90, 18);
  k.shape(ctr, hex(0xffc93c));
}

void planet(const Ink& k) {
  Path back;
  // With y pointing down, the angles from pi to 2 pi are the upper half of the ellipse. This half
  // is drawn before the ball and the lower half after it, which makes the ring pass behind and
  // then in front of the planet.
  back.arc(128, 104, 86, 26, kPi, 2 * kPi);
  k.stroke(back, 10, hex(0xffd35a));
  Path ball;
  ball.circle(128, 104, 50);
  k.shape(ball, Paint::linear({80, 60}, {170, 150}, hex(0xc7a8ff), hex(0x7a4fe0)));
  Path front;
  front.arc(128, 104, 86, 26, 0, kPi);
  k.stroke(front, 10, hex(0xffc93c));
  k.shine(110, 82, 14, 8);
  sparkle(k.c, 58, 48, 10, pal::white);
  sparkle(k.c, 196, 156, 8, pal::white);
}

void balloon(const Ink& k) {
  Path str;
  str.moveTo(128, 150);
  str.cubicTo(118, 166, 138, 176, 126, 196);
  k.stroke(str, 2.5f, hex(0xffffff));
  Path b;
  b.moveTo(128, 150);
  b.cubicTo(76, 130, 76, 40, 128, 36);
  b.cubicTo(180, 40, 180, 130, 128, 150);
  b.close();
  k.shape(b, hex(0xf2455c));
  Path knot;
  // The knot spans y 146 to 156 and so covers the point at y 150 where the string and the balloon
  // meet. It has to be drawn after both.
  knot.moveTo(120, 156);
  knot.lineTo(136, 156);
  knot.lineTo(128, 146);
  knot.close();
  k.flat(knot, hex(0xc42a40));
  k.shine(108, 70, 10, 16);
}

void crown(const Ink& k) {
  Path cr;
  cr.moveTo(66, 146);
  cr.lineTo(62, 66);
  cr.lineTo(98, 100);
  cr.lineTo(128, 50);
  cr.lineTo(158, 100);
  cr.lineTo(194, 66);
  cr.lineTo(190, 146);
  cr.close();
  k.shape(cr, hex(0xffc93c));
  Path band;
  band.roundRect(64, 138, 128, 24, 8);
  k.shape(band, hex(0xf5a623));
  Path j;
  j.circle(128, 150, 8);
  k.flat(j, hex(0xe0368a));
  for (float x : {62.0f, 128.0f, 194.0f}) {
    Path b;
    // The beads sit on the three tips of the crown's outline, (62, 66), (128, 50) and (194, 66).
    // Comparing a float with 128 is exact here because x comes straight from the list of literals.
    b.circle(x, x == 128 ? 50 : 66, 9);
    k.shape(b, hex(0xfff0b0));
  }
}

void diamond(const Ink& k) {
  std::vector<Vec2> d = {{70, 82}, {98, 50}, {158, 50}, {186, 82}, {128, 166}};
  Path p;
  p.polygon(d);
  k.shape(p, Paint::linear({70, 50}, {186, 166}, hex(0xbff4ff), hex(0x3fa9f5)));
  // The facet lines form one path and are stroked through one mask. The colour is partly
  // transparent, so stroking them one by one would leave darker dots where lines meet, as at (128,
  // 166).
  Path lines;
  lines.moveTo(70, 82);
  lines.lineTo(186, 82);
  lines.moveTo(108, 82);
  lines.lineTo(128, 166);
  lines.moveTo(148, 82);
  lines.lineTo(128, 166);
  lines.moveTo(98, 50);
  lines.lineTo(108, 82);
  lines.moveTo(158, 50);
  lines.lineTo(148, 82);
  lines.moveTo(128, 50);
  lines.lineTo(108, 82);
  lines.moveTo(128, 50);
  lines.lineTo(148, 82);
  k.stroke(lines, 2.5f, hex(0x1f6fb8, 0.8f));
  sparkle(k.c, 172, 48, 12, pal::white);
}

void note(const Ink& k) {
  Path n;
  n.ellipse(96, 150, 22, 16);
  n.ellipse(164, 134, 22, 16);
  Path stems;
  stems.moveTo(116, 148);
  stems.lineTo(116, 56);
  stems.moveTo(184, 132);
  stems.lineTo(184, 40);
  Path beam;
  beam.moveTo(114, 56);
  beam.lineTo(186, 40);
  beam.lineTo(186, 62);
  beam.lineTo(114, 78);
  beam.close();
  // Heads, stems and beam are merged before filling, so one gradient runs through the whole note
  // and no joint shows. The stems are open lines and must become an outline before they can be
  // filled with the rest.
  Path all;
  all.append(n);
  all.append(strokeOutline(stems, 9));
  all.append(beam);
  k.c.fill(k.c.mask(all), vgrad(40, 170, hex(0xffffff), hex(0xe8ddff)));
}

void palette(const Ink& k) {
  Mask m = iconMask(Icon::Palette, S, S, CX, CY, 170);
  // The icon is available as a mask and not as a path, so there is nothing to stroke. The rim is
  // made by painting a copy grown by 3 in ink and then the icon over it.
  k.c.fill(dilate(m, 3, S, S), Paint::solid(k.ink));
  k.c.fill(m, vgrad(30, 180, hex(0xfff4e0), hex(0xf0c890)));
  // These spots are placed by hand for the icon at this centre and at size 170. If either changes,
  // the dots have to be moved as well.
  const Vec2 dots[4] = {{91, 90}, {118, 63}, {155, 67}, {94, 131}};
  const Color cols[4] = {hex(0xf2455c), hex(0xffc93c), hex(0x4da3ff), hex(0x5ccf6b)};
  for (int i = 0; i < 4; ++i) {
    Path d;
    d.circle(dots[i].x, dots[i].y, 11);
    k.flat(d, cols[i]);
  }
}

void pizza(const Ink& k) {
  Path slice;
  slice.moveTo(128, 170);
  slice.lineTo(64, 54);
  slice.quadTo(128, 24, 192, 54);
  slice.close();
  k.shape(slice, hex(0xffd35a));
  Path crust;
  // Repeats the slice's upper edge point for point, so the 14 wide stroke covers the ink outline
  // there. Keep the two curves equal when changing the slice.
  crust.moveTo(64, 54);
  crust.quadTo(128, 24, 192, 54);
  k.stroke(crust, 14, hex(0xe8a33d));
  for (Vec2 v : {Vec2{110, 74}, Vec2{146, 80}, Vec2{128, 118}}) {
    Path pep;
    pep.circle(v.x, v.y, 11);
    k.shape(pep, hex(0xe23b4e));
  }
}

void iceCream(const Ink& k) {
  Path cone;
  cone.moveTo(92, 104);
  cone.lineTo(164, 104);
  cone.lineTo(128, 190);
  cone.close();
  k.shape(cone, hex(0xf0b060));
  Path grid;
  for (int i = 0; i < 4; ++i) {
    grid.moveTo(96 + i * 20.0f, 104);
    grid.lineTo(128 + i * 6.0f, 184);
  }
  // The grid needs the cut to the cone. Its last line ends at (146, 184), but at that height the
  // cone's right side has already come in to about x 130.5.
  k.c.fill(intersect(k.c.mask(cone), k.c.mask(strokeOutline(grid, 2.4f))), Paint::solid(hex(0xc88030)));
  Path scoop1;
  scoop1.circle(128, 66, 30);
  k.shape(scoop1, hex(0xff9fc8));
  Path s2;
  s2.ellipse(128, 100, 42, 26);
  k.shape(s2, hex(0xa8e6ff));
  k.shine(114, 56, 8, 5);
}

void moon(const Ink& k) {
  Path m;
  m.circle(120, 104, 58);
  Path cut;
  cut.circle(150, 88, 50);
  // The crescent is one disc minus another and exists as a mask alone. Its rim therefore comes
  // from growing the mask, which outlines the hollow inner curve as well as the outer one.
  Mask mm = subtract(k.c.mask(m), k.c.mask(cut));
  k.c.fill(dilate(mm, 3, S, S), Paint::solid(k.ink));
  k.c.fill(mm, vgrad(46, 162, hex(0xfff3b0), hex(0xffc93c)));
  sparkle(k.c, 170, 70, 14, pal::white);
  sparkle(k.c, 186, 128, 9, pal::white);
  sparkle(k.c, 150, 156, 6, pal::white);
}

void sun(const Ink& k) {
  for (int i = 0; i < 12; ++i) {
    Path r(Affine::rotateAround(i * kPi / 6, {CX, CY}));
    // The ray spans y 24 to 54 before it is turned. The disc begins at y 58, so a small gap stays
    // between the rays and the face.
    r.roundRect(CX - 7, CY - 80, 14, 30, 7);
    k.flat(r, hex(0xffe070));
  }
  Path s;
  s.circle(CX, CY, 46);
  k.shape(s, hex(0xffb020));
  for (float x : {-16.0f, 16.0f}) {
    Path e;
    e.ellipse(CX + x, CY - 6, 5, 7);
    k.flat(e, hex(0x7a3a10));
  }
  Path sm;
  sm.moveTo(CX - 16, CY + 14);
  sm.quadTo(CX, CY + 28, CX + 16, CY + 14);
  k.stroke(sm, 4, hex(0x7a3a10));
}

void car(const Ink& k) {
  Path body;
  body.roundRect(52, 100, 152, 46, 18);
  Path cab;
  cab.moveTo(84, 102);
  cab.quadTo(96, 62, 128, 62);
  cab.quadTo(162, 62, 174, 102);
  cab.close();
  // Body and cab overlap between y 100 and 102 and are merged into one mask, so the roof runs into
  // the body without an ink line between them. The windows and wheels are added on top afterwards.
  Path all;
  all.append(body);
  all.append(cab);
  Mask m = k.c.mask(all);
  k.c.fill(dilate(m, 3, S, S), Paint::solid(k.ink));
  k.c.fill(m, vgrad(60, 146, hex(0xff7a7a), hex(0xe23b4e)));
  Path win;
  win.moveTo(98, 100);
  win.quadTo(106, 74, 124, 72);
  win.lineTo(124, 100);
  win.close();
  win.moveTo(134, 72);
  win.quadTo(154, 74, 160, 100);
  win.lineTo(134, 100);
  win.close();
  k.flat(win, hex(0xc8ecff));
  for (float x : {88.0f, 168.0f}) {
    Path w;
    w.circle(x, 148, 18);
    k.shape(w, hex(0x3d3350));
    Path hub;
    hub.circle(x, 148, 7);
    k.flat(hub, hex(0xd8d2e4));
  }
}

void tree(const Ink& k) {
  Path trunk;
  trunk.roundRect(116, 120, 24, 60, 8);
  k.shape(trunk, hex(0xb07a50));
  // The three circles share one mask and one grown rim, so the outline follows the crown as a
  // whole. The crown reaches down to y 128 and covers the trunk's top at y 120.
  Path crown;
  crown.circle(128, 84, 44);
  crown.circle(92, 110, 30);
  crown.circle(164, 110, 30);
  Mask m = k.c.mask(crown);
  k.c.fill(dilate(m, 3, S, S), Paint::solid(k.ink));
  k.c.fill(m, vgrad(40, 140, hex(0x8ee07a), hex(0x3fb35a)));
  for (Vec2 v : {Vec2{110, 80}, Vec2{150, 96}, Vec2{126, 116}}) {
    Path a;
    a.circle(v.x, v.y, 8);
    k.flat(a, hex(0xf2455c));
  }
}

void bunny(const Ink& k) {
  for (float s : {-1.0f, 1.0f}) {
    Path ear(Affine::rotateAround(s * 0.15f, {128 + s * 22, 70}));
    ear.ellipse(128 + s * 22, 52, 15, 38);
    k.shape(ear, hex(0xf4f2fa));
    // The inner ear needs exactly the same turn and pivot as the outer one to stay centred in it.
    // The head comes later and covers the lower ends of both ears: they reach y 90 and the head
    // starts at y 78.
    Path in(Affine::rotateAround(s * 0.15f, {128 + s * 22, 70}));
    in.ellipse(128 + s * 22, 54, 7, 26);
    k.flat(in, hex(0xffb6cf));
  }
  Path head;
  head.ellipse(128, 122, 52, 44);
  k.shape(head, hex(0xf4f2fa));
  for (float s : {-1.0f, 1.0f}) {
    Path e;
    e.ellipse(128 + s * 20, 116, 6, 8);
    k.flat(e, hex(0x2a1640));
    Path b;
    b.ellipse(128 + s * 34, 134, 9, 5);
    k.flat(b, hex(0xffb6cf));
  }
  Path n;
  n.ellipse(128, 130, 6, 4);
  k.flat(n, hex(0xff7fa0));
}

void butterfly(const Ink& k) {
  for (float s : {-1.0f, 1.0f}) {
    Path up;
    up.moveTo(128, 98);
    up.cubicTo(128 + s * 30, 40, 128 + s * 84, 36, 128 + s * 78, 84);
    up.cubicTo(128 + s * 72, 108, 128 + s * 40, 110, 128, 106);
    up.close();
    // Both wings of a pair use a gradient centred on the body at x 128, so the light colour lies
    // at the body and darkens outwards on either side. The body is drawn last, over the seam where
    // the wings meet.
    k.shape(up, Paint::radial({128, 96}, 90, {{0, hex(0xa8e6ff)}, {1, hex(0x3d8bff)}}));
    Path lo;
    lo.moveTo(128, 108);
    lo.cubicTo(128 + s * 50, 108, 128 + s * 64, 146, 128 + s * 44, 162);
    lo.cubicTo(128 + s * 26, 172, 128 + s * 8, 146, 128, 114);
    lo.close();
    k.shape(lo, Paint::radial({128, 110}, 80, {{0, hex(0xd0b8ff)}, {1, hex(0x8e5cf7)}}));
  }
  Path body;
  body.roundRect(122, 72, 12, 84, 6);
  k.flat(body, hex(0x3d2357));
}

void puzzle(const Ink& k) {
  Path p;
  p.moveTo(72, 64);
  p.lineTo(110, 64);
  p.cubicTo(100, 40, 156, 40, 146, 64);
  p.lineTo(184, 64);
  p.lineTo(184, 96);
  p.cubicTo(204, 88, 204, 136, 184, 128);
  p.lineTo(184, 160);
  p.lineTo(72, 160);
  p.lineTo(72, 128);
  // The notch on the left has the same curve as the tab on the right, moved by the piece's width
  // of 112. Both are about 15 deep, so two such pieces side by side would fit.
  p.cubicTo(92, 136, 92, 88, 72, 96);
  p.close();
  k.shape(p, hex(0x5ccf6b));
  k.shine(104, 84, 14, 8);
}

void dice(const Ink& k) {
  for (int i = 0; i < 2; ++i) {
    // The pivots are the centres of the two squares below: 112 + 40 = 152 and 78 + 40 = 118 for
    // the second. If a square moves, its pivot must move with it. The pips use the same t and so
    // turn with their die.
    Affine t = Affine::rotateAround(i ? 0.25f : -0.2f, {i ? 152.0f : 100.0f, i ? 118.0f : 90.0f});
    Path d(t);
    float x = i ? 112 : 60, y = i ? 78 : 50;
    d.roundRect(x, y, 80, 80, 16);
    k.shape(d, i ? hex(0xf2455c) : hex(0xffffff));
    int pips = i ? 5 : 3;
    const Vec2 at5[5] = {{20, 20}, {60, 20}, {40, 40}, {20, 60}, {60, 60}};
    const Vec2 at3[3] = {{20, 20}, {40, 40}, {60, 60}};
    for (int p = 0; p < pips; ++p) {
      // The number of pips picks the table, so it must stay equal to that table's length. The
      // offsets are measured from the die's corner, not from its centre.
      Vec2 o = pips == 5 ? at5[p] : at3[p];
      Path pip(t);
      pip.circle(x + o.x, y + o.y, 7);
      k.flat(pip, i ? hex(0xffffff) : hex(0x3d2357));
    }
  }
}

void ghost(const Ink& k) {
  Path g;
  g.moveTo(76, 170);
  g.lineTo(76, 96);
  g.cubicTo(76, 30, 180, 30, 180, 96);
  g.lineTo(180, 170);
  // The hem is four equal scallops, each 26 wide, from x 180 back to 76. The control points at y
  // 154 lift each curve to y 162 in its middle.
  g.quadTo(166, 154, 154, 170);
  g.quadTo(141, 154, 128, 170);
  g.quadTo(115, 154, 102, 170);
  g.quadTo(89, 154, 76, 170);
  g.close();
  k.shape(g, hex(0xf4f2fa));
  for (float s : {-1.0f, 1.0f}) {
    Path e;
    e.ellipse(128 + s * 20, 96, 9, 13);
    k.flat(e, hex(0x3d2357));
  }
  Path m;
  m.ellipse(128, 126, 10, 8);
  k.flat(m, hex(0x3d2357));
}

void robot(const Ink& k) {
  Path ant;
  ant.moveTo(128, 62);
  ant.lineTo(128, 38);
  k.stroke(ant, 5, k.ink);
  Path bulb;
  bulb.circle(128, 36, 9);
  k.shape(bulb, hex(0xf2455c));
  Path head;
  head.roundRect(72, 60, 112, 96, 26);
  k.shape(head, hex(0xb8c4d8));
  Path face;
  face.roundRect(86, 76, 84, 60, 18);
  k.flat(face, hex(0x3d3350));
  for (float s : {-1.0f, 1.0f}) {
    Path e;
    e.circle(128 + s * 20, 100, 10);
    k.flat(e, hex(0x5ff0d0));
  }
  Path m;
  m.roundRect(112, 120, 32, 6, 3);
  k.flat(m, hex(0x5ff0d0));
  for (float s : {-1.0f, 1.0f}) {
    Path ear;
    // The rectangle is placed by its left edge, so s cannot mirror it as it does the eyes. The
    // ears cover x 60 to 72 and 184 to 196, which puts them flush against the head's sides.
    ear.roundRect(s < 0 ? 60 : 184, 92, 12, 32, 5);
    k.shape(ear, hex(0x8e9ab0));
  }
}

void donut(const Ink& k) {
  Path d;
  d.circle(128, 104, 62);
  Path hole;
  hole.circle(128, 104, 20);
  Mask dm = subtract(k.c.mask(d), k.c.mask(hole));
  k.c.fill(dilate(dm, 3, S, S), Paint::solid(k.ink));
  k.c.fill(dm, Paint::solid(hex(0xe8a860)));
  Path ic;
  ic.moveTo(72, 100);
  for (int i = 0; i <= 12; ++i) {
    // The 13 points run over the upper half from (72, 100) through (128, 46) to (184, 100). Odd
    // points have their height cut to 90%, which gives the icing its wavy upper edge.
    float a = kPi + i * kPi / 12;
    ic.lineTo(128 + 56 * pm::cos(a), 100 + 54 * pm::sin(a) * (i % 2 ? 0.9f : 1.0f));
  }
  ic.lineTo(184, 110);
  ic.quadTo(176, 150, 150, 152);
  ic.quadTo(128, 140, 106, 152);
  ic.quadTo(78, 148, 72, 110);
  ic.close();
  // The icing is cut to the dough so that it can't spill past the ring. The sprinkles are in turn
  // cut to this mask and so stay on the icing.
  Mask im = subtract(intersect(k.c.mask(ic), dm), k.c.mask(hole));
  k.c.fill(im, vgrad(40, 160, hex(0xffb3d4), hex(0xff5fa2)));
  for (int i = 0; i < 10; ++i) {
    Path sp(Affine::rotateAround(i * 0.7f, {128, 104}));
    // Before the turn a sprinkle lies between 32 and 44 from the centre, well between the hole's
    // radius of 20 and the outer radius of 62.
    sp.roundRect(128 - 3, 104 - 44, 6, 12, 3);
    k.c.fill(intersect(im, k.c.mask(sp)), Paint::solid(i % 3 == 0 ? hex(0xffffff) : i % 3 == 1 ? hex(0xffd35a) : hex(0x4da3ff)));
  }
}

void cherries(const Ink& k) {
  // Both stems end at (150, 46). They are drawn first, since their lower ends lie inside the
  // cherries and are hidden by them.
  Path stems;
  stems.moveTo(100, 130);
  stems.quadTo(110, 70, 150, 46);
  stems.moveTo(158, 124);
  stems.quadTo(150, 80, 150, 46);
  k.stroke(stems, 5, hex(0x3f8a3a));
  Path leaf(Affine::rotateAround(-0.5f, {166, 50}));
  leaf.ellipse(170, 50, 20, 10);
  k.shape(leaf, hex(0x5ccf6b));
  for (Vec2 v : {Vec2{98, 140}, Vec2{158, 134}}) {
    Path c;
    c.circle(v.x, v.y, 28);
    k.shape(c, hex(0xe23b4e));
    k.shine(v.x - 10, v.y - 10, 7, 5);
  }
}

void umbrella(const Ink& k) {
  Path handle;
  handle.moveTo(128, 96);
  handle.lineTo(128, 166);
  handle.quadTo(128, 184, 112, 184);
  handle.quadTo(100, 184, 100, 172);
  k.stroke(handle, 7, hex(0x6a4a30));
  Path top;
  top.moveTo(52, 104);
  top.quadTo(56, 40, 128, 36);
  top.quadTo(200, 40, 204, 104);
  top.quadTo(185, 92, 166, 104);
  top.quadTo(147, 92, 128, 104);
  top.quadTo(109, 92, 90, 104);
  top.quadTo(71, 92, 52, 104);
  top.close();
  k.shape(top, hex(0xff8a3d));
  Path seg;
  seg.moveTo(128, 36);
  // The seams end at x 90 and 166, two of the points where the hem's scallops meet. Moving the hem
  // points means moving these too.
  seg.quadTo(104, 60, 90, 104);
  seg.moveTo(128, 36);
  seg.quadTo(152, 60, 166, 104);
  k.stroke(seg, 2.5f, hex(0xc85a1a));
}

void snowflake(const Ink& k) {
  Path arms;
  for (int i = 0; i < 6; ++i) {
    Affine t = Affine::rotateAround(i * kPi / 3, {CX, CY});
    Path a(t);
    a.moveTo(CX, CY);
    a.lineTo(CX, CY - 70);
    a.moveTo(CX, CY - 40);
    a.lineTo(CX - 18, CY - 58);
    a.moveTo(CX, CY - 40);
    a.lineTo(CX + 18, CY - 58);
    arms.append(a);
  }
  // The arms are stroked together, so they merge into one shape at the centre and the rim follows
  // the whole flake instead of each arm.
  Path thick = strokeOutline(arms, 11);
  Mask m = k.c.mask(thick);
  k.c.fill(dilate(m, 3, S, S), Paint::solid(k.ink));
  k.c.fill(m, vgrad(30, 180, hex(0xffffff), hex(0xc8ecff)));
}

void bolt(const Ink& k) {
  Vec2 v[7] = {{142, 30}, {82, 118}, {122, 118}, {106, 182}, {172, 88}, {132, 88}, {152, 30}};
  Path p;
  p.polygon(v);
  k.shape(p, hex(0xffd35a));
  k.shine(130, 50, 6, 10);
}

void anchor(const Ink& k) {
  Path a;
  a.moveTo(128, 60);
  a.lineTo(128, 170);
  a.moveTo(100, 84);
  a.lineTo(156, 84);
  Path curve;
  curve.arc(128, 126, 52, 46, 0.2f, kPi - 0.2f);
  // Shank, ring and lower curve have different widths, so each is stroked by itself and the
  // resulting outlines are joined. Together they get one gradient and one rim.
  Path all = strokeOutline(a, 12);
  all.append(strokeOutline(curve, 12));
  Path ring;
  ring.circle(128, 48, 14);
  all.append(strokeOutline(ring, 9));
  Mask m = k.c.mask(all);
  k.c.fill(dilate(m, 3, S, S), Paint::solid(k.ink));
  k.c.fill(m, vgrad(30, 180, hex(0xe8eef8), hex(0x9aa8c0)));
}

void mushroom(const Ink& k) {
  Path stem;
  stem.roundRect(104, 104, 48, 70, 18);
  k.shape(stem, hex(0xfff3e0));
  Path cap;
  cap.moveTo(54, 116);
  cap.cubicTo(54, 40, 202, 40, 202, 116);
  cap.quadTo(128, 132, 54, 116);
  cap.close();
  k.shape(cap, hex(0xf2455c));
  for (Vec2 v : {Vec2{98, 84}, Vec2{140, 66}, Vec2{170, 96}, Vec2{126, 100}}) {
    Path d;
    d.circle(v.x, v.y, 10);
    k.flat(d, pal::white);
  }
}

void camera(const Ink& k) {
  Path body;
  body.roundRect(56, 70, 144, 100, 22);
  Path bump;
  bump.roundRect(92, 54, 52, 26, 10);
  Path all;
  all.append(body);
  all.append(bump);
  Mask m = k.c.mask(all);
  k.c.fill(dilate(m, 3, S, S), Paint::solid(k.ink));
  k.c.fill(m, vgrad(50, 170, hex(0x7a6aa8), hex(0x4a3a78)));
  Path lens;
  lens.circle(128, 120, 34);
  k.shape(lens, hex(0xe8e4f4));
  Path glass;
  glass.circle(128, 120, 22);
  k.c.fill(k.c.mask(glass), Paint::radial({120, 112}, 30, {{0, hex(0x9fd3ff)}, {1, hex(0x2b4a8a)}}));
  k.shine(118, 110, 6, 4);
  Path flash;
  flash.roundRect(166, 80, 20, 12, 4);
  k.flat(flash, hex(0xffd35a));
}

void kite(const Ink& k) {
  Path tail;
  tail.moveTo(128, 150);
  tail.cubicTo(110, 170, 150, 180, 130, 200);
  k.stroke(tail, 3, hex(0xffffff));
  for (int i = 0; i < 3; ++i) {
    Path bow;
    bow.ellipse(124 + (i % 2) * 10.0f, 164 + i * 12.0f, 7, 4);
    k.flat(bow, i % 2 ? hex(0xffc93c) : hex(0xff5fa2));
  }
  Vec2 q[4] = {{128, 30}, {180, 84}, {128, 150}, {76, 84}};
  Path kp;
  kp.polygon(q);
  k.shape(kp, hex(0x21c2b0));
  Path half;
  Vec2 h[3] = {{128, 30}, {180, 84}, {128, 84}};
  half.polygon(h);
  k.flat(half, hex(0xffc93c));
  Vec2 h2[3] = {{128, 84}, {76, 84}, {128, 150}};
  Path half2;
  half2.polygon(h2);
  k.flat(half2, hex(0xff5fa2));
  Path cross;
  cross.moveTo(128, 30);
  cross.lineTo(128, 150);
  cross.moveTo(76, 84);
  cross.lineTo(180, 84);
  k.stroke(cross, 3, k.ink);
  // shape() has already drawn this outline, but the two coloured panels laid on the kite since
  // then cover its inner half. Stroking it again restores the full width.
  k.stroke(kp, 3.2f, k.ink);
}

// c0 and c1 are the ends of the tile's gradient, and promo() also derives the ink, the symbol's
// shadow and the label colour from c1. draw is a plain function pointer, so a symbol can't carry
// state of its own.
struct App {
  const char* name;
  uint32_t c0, c1;
  void (*draw)(const Ink&);
};

// The position in this table becomes the number in the picture's catalogue name, so reordering
// entries renames pictures. The size is fixed: a shorter list would still compile and leave
// entries with a null name and a null draw function.
const App kApps[32] = {
    {"Mippo Bakery", 0xffd6e8, 0xff8fc4, cupcake},   {"Lumo Rocket", 0x6a5cff, 0x2a1f8a, rocket},
    {"Finnly Reef", 0x5fd8ff, 0x1f7ad0, fish},       {"Whiskerby", 0xffe3a8, 0xffa85c, catFace},
    {"Petalune", 0xb8f0c8, 0x3fb35a, flower},        {"Orbitop", 0x2b1f5c, 0x0f0a2a, planet},
    {"Floatsy", 0xa8e6ff, 0x4d9bff, balloon},        {"Tiarelle", 0xe0b0ff, 0x8e3fd1, crown},
    {"Gemzy Vault", 0x3d2f6a, 0x1a1238, diamond},    {"Tunetots", 0xff8fc4, 0xc2187a, note},
    {"Hueberry", 0xfff1c0, 0xffc93c, palette},       {"Pizzolo", 0xff9a6a, 0xd8452a, pizza},
    {"Scoopsy", 0xfff0f6, 0xffb3d4, iceCream},       {"Moonmellow", 0x3a3f9a, 0x151a4a, moon},
    {"Sunkin", 0x9fe0ff, 0x3fa9f5, sun},             {"Zoomble Cars", 0xc8f59a, 0x5ccf6b, car},
    {"Treeva", 0xd8f4ff, 0x8fd0f0, tree},            {"Hopplet", 0xc8f0a8, 0x7ccf5a, bunny},
    {"Flutterbee", 0xfff3b0, 0xffc93c, butterfly},   {"Puzzlyn", 0xc7a8ff, 0x7a4fe0, puzzle},
    {"Dicey Duo", 0x21c2b0, 0x107a6e, dice},         {"Boolio", 0x7a5cd6, 0x3a2478, ghost},
    {"Botlings", 0xffb84d, 0xe07a1a, robot},         {"Donutzy", 0xa8e6ff, 0x6fb6e8, donut},
    {"Cherriwink", 0xfff0f0, 0xffc2c8, cherries},    {"Brollyday", 0x9fd3ff, 0x5a8ad8, umbrella},
    {"Snowvy", 0x8fc8ff, 0x3a6ad0, snowflake},       {"Zappit", 0x5a3fb0, 0x241a60, bolt},
    {"Anchorly", 0x5fb8e8, 0x1f5a9a, anchor},        {"Mushmoo", 0xc8f0b0, 0x6ab84a, mushroom},
    {"Piccolu", 0xffc2dc, 0xf27aa8, camera},         {"Kitewind", 0xa8f0ff, 0x4dc0e8, kite},
};

Canvas promo(const App& a) {
  Canvas c(S, S);
  Path tile;
  tile.roundRect(10, 6, 236, 236, 54);
  Mask tm = c.mask(tile);
  softShadow(c, tm, 0.3f, 6, 10);
  Color c0 = hex(a.c0), c1 = hex(a.c1);
  c.fill(tm, Paint::linear({10, 6}, {246, 242}, c0, c1));
  // Soft circles in the background give every tile some depth.
  Path deco;
  deco.circle(210, 40, 60);
  deco.circle(30, 200, 50);
  // The circles are cut to the tile because they reach beyond it; the first one extends to x 270
  // and y -20.
  c.fill(intersect(tm, c.mask(deco)), Paint::solid({1, 1, 1, 0.15f}));
  // The symbol is drawn on a canvas of its own so that its finished alpha can cast one shadow for
  // the whole drawing. Drawn straight onto the tile, the symbol's shape could not be told apart
  // from the background.
  Canvas sym(S, S);
  Color ink = darken(c1, 0.55f);
  a.draw(Ink{sym, ink});
  Mask sm = sym.alpha();
  c.shadow(sm, withAlpha(darken(c1, 0.6f), 0.35f), 0, 5, 8);
  c.draw(sym);
  // Name band at the foot of the tile.
  Path band;
  // The band lies over the symbol, so whatever reaches below y 188 shows through it just faintly,
  // like the end of the balloon's string at y 196. Its centre is (128, 209), where the label goes,
  // and the label's 186 limit leaves 9 on either side.
  band.roundRect(26, 188, 204, 42, 21);
  Mask bm = c.mask(band);
  c.fill(bm, Paint::solid({1, 1, 1, 0.92f}));
  LabelStyle st;
  st.size = 26;
  st.fill = Paint::solid(mix(darken(c1, 0.6f), pal::ink, 0.5f));
  st.maxWidth = 186;
  drawLabel(c, a.name, 128, 209, st);
  // Glossy rim.
  c.fill(c.mask(strokeOutline(tile, 3)), Paint::solid({1, 1, 1, 0.45f}));
  return c;
}

}  // namespace

void addPromoPictures(Catalogue& cat) {
  for (int n = 0; n < 32; ++n) {
    // a refers to an entry of kApps, which lives as long as the program, so the callback may keep
    // the reference after this function returns. Nothing is drawn here; a picture is made when its
    // callback runs.
    const App& a = kApps[n];
    cat.push_back({"Promos/" + std::to_string(n) + "Ad", std::string("promotion picture for our made-up app \"") + a.name + "\"",
                   [&a] { return promo(a); }});
  }
}

}  // namespace vl::art2d
