// The 2D designer's shoe: uppers with their masks, heels, the sole, pattern
// layers and the foot, all in the shared 512 x 512 frame of shoe_geometry.h.
//
// Colorable layers are drawn in whites and greys so a multiplied tint gives
// the color and the greys keep the shading. Each upper has three kinds of
// area: near material (the outer side facing us), lining (inside of the shoe
// seen through its opening) and details (buttons, buckles, laces). The masks:
//   mask/<name>      the whole upper's silhouette (near, lining, details)
//   maskfoot/<name>  the same minus what the foot covers when it is shown
// so the pattern drawn inside the current mask never lies on the foot, and the
// foot drawn outside maskfoot shows through every opening.
#include <cmath>
#include <functional>

#include "shoe_geometry.h"
#include "style.h"
#include "common/portable_math.h"

namespace vl::art2d {

using namespace shoe;

namespace {

constexpr float kOutline = 2.6f;
const Color kOutlineGrey = hex(0x7a7484);
const Color kStitchGrey = hex(0xa49fac);
const Color kLining = hex(0x9c96a4);

// The geometry of one shoe upper before it is turned into pixels. The functions below fill it in
// and renderUpper() paints it, so a new style needs no drawing code apart from its details.
struct Upper {
  // It may hold several separate pieces, such as a vamp and its straps. What is added here gets
  // the tintable material, the shading, the outline and a place in the masks.
  Path near;                      // outer material, closed
  Path holes;                     // cut out of the near material
  Path lining;                    // interior seen through the opening
  std::vector<Path> stitches;     // open lines, dashed
  std::vector<Path> highlights;   // open lines, soft white
  // May be left empty; renderUpper() tests it before calling. It runs after the function that
  // built the upper has returned, so lambdas must capture what they need by value.
  std::function<void(Canvas&)> details;  // buttons, buckles, laces
};

// Lets a curve be written with path commands and gives back its flattened points. points() is left
// at its first contour, so build should contain a single moveTo.
std::vector<Vec2> curve(std::function<void(Path&)> build) {
  Path p;
  build(p);
  return points(p);
}

// The interior wall above a topline: the far side's edge, a little higher in
// the middle, as seen slightly from above.
Path liningAbove(const std::vector<Vec2>& topline, float rise) {
  // The topline needs at least two points: the first one is read without a check, and the division
  // below uses size - 1. Callers get it by cutting a curve at an x value, so a cut must not leave
  // less than that.
  Path p;
  p.moveTo(topline.front());
  for (Vec2 v : topline) p.lineTo(v);
  for (size_t i = topline.size(); i-- > 0;) {
    // t runs from 0 at the first point to 1 at the last, by index and not by length. The sine
    // lifts nothing at the ends, so the wall meets the topline there. With a rise of 13, a point a
    // quarter of the way along goes up about 9.2 and the middle one 13.
    float t = static_cast<float>(i) / (topline.size() - 1);
    Vec2 v = topline[i];
    p.lineTo(v.x, v.y - rise * pm::sin(kPi * t));
  }
  p.close();
  return p;
}

Path closedUpper(const std::vector<Vec2>& top, Vec2 backTop) {
  // toe top -> along `top` -> back edge -> sole -> toe front
  Path p;
  // `top` is expected to start at kToeTop and to end at backTop, because the back edge carries on
  // from there. Each helper continues the open contour, so their order is the order round the
  // shoe.
  p.moveTo(kToeTop);
  for (Vec2 v : top) p.lineTo(v);
  appendBackEdge(p, backTop);
  appendUpperBottom(p);
  appendToeFront(p);
  p.close();
  return p;
}

void metalRing(Canvas& c, float x, float y, float w, float h) {
  Path outer, inner;
  outer.roundRect(x, y, w, h, 3);
  // The frame is 3 thick on each side, so the width and the height must both be more than 6 for an
  // opening to remain.
  inner.roundRect(x + 3, y + 3, w - 6, h - 6, 1.5f);
  Mask ring = subtract(c.mask(outer), c.mask(inner));
  c.shadow(ring, {0, 0, 0, 0.25f}, 1, 2, 2);
  c.fill(ring, Paint::linear({x, y}, {x + w, y + h}, hex(0xffffff), hex(0x8a8494)));
  c.fill(c.mask(strokeOutline(outer, 1.2f)), Paint::solid(hex(0x6a6474)));
  Path prong;
  // The prong starts just inside the left side and sticks out 4 beyond the right one, so that it
  // seems to lie across the frame.
  prong.moveTo(x + 2, y + h / 2);
  prong.lineTo(x + w + 4, y + h / 2);
  c.stroke(prong, 2.2f, hex(0x8a8494));
}

void button(Canvas& c, float x, float y, float r) {
  Path b;
  b.circle(x, y, r);
  Mask m = c.mask(b);
  c.shadow(m, {0, 0, 0, 0.3f}, 1, 2, 2);
  // The gradient's centre is moved up and left by 0.3 r, which puts the bright spot there and
  // makes the button look domed. For r = 6.5 that is about 2 on each axis.
  c.fill(m, Paint::radial({x - r * 0.3f, y - r * 0.3f}, r * 1.3f, {{0, hex(0xffffff)}, {1, hex(0xb4aebc)}}));
  c.fill(c.mask(strokeOutline(b, 1.2f)), Paint::solid(kOutlineGrey));
  for (float dx : {-r * 0.3f, r * 0.3f}) {
    Path h;
    h.circle(x + dx, y, r * 0.16f);
    c.fill(h, hex(0x6a6474));
  }
}

// A strap of even width along a centre line, with rounded ends, as one clean
// contour (so its outline is only the strap's edge).
Path band(const std::vector<Vec2>& centre, float width) {
  // The centre line needs at least two points, since the directions of the rounded ends come from
  // its first two and its last two.
  float hw = width / 2;
  std::vector<Vec2> left = offsetLine(centre, -hw), right = offsetLine(centre, hw);
  // Half circle from `from` round `mid`, bulging towards `out`.
  auto cap = [&](Vec2 from, Vec2 mid, Vec2 outward, std::vector<Vec2>& out) {
    float a0 = pm::atan2(from.y - mid.y, from.x - mid.x);
    float ao = pm::atan2(outward.y, outward.x);
    // The angle from the start point to the outward direction, brought into the range from -pi to
    // pi. Its sign tells which way to go round so that the half circle passes through the outward
    // side. For a strap running right with the start above the end point, a0 is -pi/2 and ao is 0,
    // so it sweeps forward from -pi/2 to pi/2.
    float half = ao - a0;
    while (half > kPi) half -= 2 * kPi;
    while (half < -kPi) half += 2 * kPi;
    float d = half > 0 ? kPi : -kPi;
    // Steps 0 and 12 are left out because those two points are the ends of the strap's sides and
    // are already in the polygon, or are added right after.
    for (int i = 1; i < 12; ++i) {
      float a = a0 + d * i / 12;
      out.push_back({mid.x + hw * pm::cos(a), mid.y + hw * pm::sin(a)});
    }
  };
  // Goes along one side, round the far end, back along the other side and round the near end. The
  // second side has to be walked backwards, or the contour would cross itself.
  std::vector<Vec2> poly = left;
  size_t n = centre.size();
  cap(left.back(), centre.back(), centre[n - 1] - centre[n - 2], poly);
  for (size_t i = right.size(); i-- > 0;) poly.push_back(right[i]);
  cap(right.front(), centre.front(), centre[0] - centre[1], poly);
  Path p;
  p.polygon(poly);
  return p;
}

// ---------------------------------------------------------------- uppers

std::vector<Vec2> pumpTop(float throatX, float throatY, Vec2 back) {
  // The styles that use this line choose the throat, where the opening starts, and the back point.
  // The curve handles at the throat move along with it, so the line stays nearly smooth there for
  // any throat position.
  return curve([&](Path& p) {
    p.moveTo(kToeTop);
    p.cubicTo(140, 367, throatX - 40, throatY + 6, throatX, throatY);
    p.cubicTo(throatX + 46, throatY - 6, 330, 322, 372, 294);
    p.cubicTo(408, 271, 440, back.y + 6, back.x, back.y);
  });
}

// Part of a flattened line from the first point with x >= x0 on.
std::vector<Vec2> fromX(const std::vector<Vec2>& line, float x0) {
  std::vector<Vec2> out;
  for (Vec2 v : line)
    if (v.x >= x0) out.push_back(v);
  return out;
}
// Works on flattened points, so the cut falls on the nearest point inside the range and not
// exactly at x0 or x1. The order of the points is kept. It is used to stop stitches and highlights
// short of the ends of an edge.
std::vector<Vec2> betweenX(const std::vector<Vec2>& line, float x0, float x1) {
  std::vector<Vec2> out;
  for (Vec2 v : line)
    if (v.x >= x0 && v.x <= x1) out.push_back(v);
  return out;
}

Upper pump(bool peep) {
  Upper u;
  Vec2 back{465, 242};
  auto top = pumpTop(228, 348, back);
  u.near = closedUpper(top, back);
  // 228 repeats the throat passed to pumpTop() above. In front of it the shoe is closed, so the
  // lining must begin where the opening does.
  u.lining = liningAbove(fromX(top, 228), 13);
  u.stitches.push_back(openPath(offsetLine(betweenX(top, 110, 462), 6)));
  u.highlights.push_back(openPath(offsetLine(betweenX(top, 100, 215), 9)));
  if (peep) {
    u.holes.ellipse(64, 406, 13, 10);
    Path inner;
    inner.ellipse(64, 406, 13, 10);
    // The same ellipse that is cut out of the material is added to the lining, so the opening
    // shows a dark inside instead of a gap in the picture. renderUpper() paints the lining first,
    // and it appears through the hole.
    u.lining.append(inner);
  }
  return u;
}

Upper maryJane() {
  Upper u;
  Vec2 back{465, 242};
  auto top = pumpTop(205, 356, back);
  u.near = closedUpper(top, back);
  u.lining = liningAbove(fromX(top, 205), 13);
  // Strap over the instep, fastened with a button on the outer side.
  Path strap;
  strap.moveTo(334, 324);
  strap.cubicTo(326, 300, 314, 278, 312, 262);
  strap.cubicTo(311, 252, 320, 247, 330, 248);
  strap.cubicTo(340, 249, 345, 256, 350, 268);
  strap.cubicTo(356, 286, 362, 300, 366, 316);
  strap.close();
  // The strap becomes part of the near material, so it is tinted, outlined and patterned with the
  // shoe and stays in front of the foot.
  u.near.append(strap);
  u.stitches.push_back(openPath(offsetLine(betweenX(top, 110, 462), 6)));
  u.highlights.push_back(openPath(offsetLine(betweenX(top, 100, 195), 9)));
  // The position is written for the strap's curve above, which is roughly 36 wide at this height.
  // Move the button along if the strap changes.
  u.details = [](Canvas& c) { button(c, 348, 300, 6.5f); };
  return u;
}

Upper slingback() {
  Upper u;
  auto top = curve([](Path& p) {
    p.moveTo(kToeTop);
    p.cubicTo(140, 367, 188, 354, 226, 349);
    p.cubicTo(268, 342, 300, 332, 318, 334);
    // The topline turns down here towards the sole, because this shoe has no closed back. That is
    // why the outline is put together by hand and not by closedUpper().
    p.cubicTo(332, 336, 336, 350, 330, 372);
  });
  Path near;
  near.moveTo(kToeTop);
  for (Vec2 v : top) near.lineTo(v);
  // Just the front part of the bottom line is needed; it starts near the point where the topline
  // came down, at x 330.
  appendUpperBottomFrom(near, 326);
  appendToeFront(near);
  near.close();
  u.near = near;
  // Heel strap from the vamp's side round the back of the ankle.
  u.near.append(band(curve([](Path& p) {
                       p.moveTo(322, 344);
                       p.cubicTo(360, 318, 420, 278, 468, 262);
                     }),
                     11));
  // The range stops at 320, before the line drops to the sole, so the lining follows the opening
  // and not the cut side.
  u.lining = liningAbove(betweenX(top, 226, 320), 10);
  u.stitches.push_back(openPath(offsetLine(betweenX(top, 110, 318), 6)));
  u.highlights.push_back(openPath(offsetLine(betweenX(top, 100, 215), 9)));
  u.details = [](Canvas& c) { metalRing(c, 400, 284, 16, 14); };
  return u;
}

Upper sandal() {
  // This upper is made of four separate pieces: toe band, heel cup and two straps. The gaps
  // between them stay empty in the picture and in the masks, and there the foot can be seen in
  // full.
  Upper u;
  // Toe band across the forefoot, open at the toes.
  Path toe;
  toe.moveTo(98, 436);
  toe.cubicTo(96, 414, 100, 396, 108, 382);
  toe.cubicTo(130, 372, 156, 364, 176, 360);
  toe.cubicTo(182, 380, 186, 406, 192, 436);
  toe.close();
  u.near = toe;
  // Heel cup.
  Path cup;
  cup.moveTo(404, 310);
  cup.cubicTo(408, 290, 414, 272, 424, 262);
  cup.cubicTo(440, 256, 454, 252, 466, 252);
  // Carries on from the cup's top corner, so the point given here has to equal the end of the
  // curve before it.
  appendBackEdge(cup, {466, 252});
  cup.lineTo(404, 312);
  cup.close();
  u.near.append(cup);
  // Back strap up to the ankle strap, and the ankle strap.
  u.near.append(band(curve([](Path& p) {
                       p.moveTo(462, 256);
                       p.lineTo(464, 222);
                     }),
                     12));
  u.near.append(band(curve([](Path& p) {
                       p.moveTo(394, 222);
                       p.cubicTo(420, 220, 446, 216, 470, 214);
                     }),
                     13));
  Path cupLining;
  cupLining.moveTo(424, 262);
  cupLining.cubicTo(440, 250, 456, 246, 466, 252);
  // This is the cup's top edge run backwards, with the same control points in reverse order. The
  // lining therefore meets the material without a gap; change the two together.
  cupLining.cubicTo(454, 252, 440, 256, 424, 262);
  cupLining.close();
  u.lining = cupLining;
  u.stitches.push_back(openPath(offsetLine(curve([](Path& p) {
                                             p.moveTo(110, 386);
                                             p.cubicTo(130, 376, 156, 368, 172, 365);
                                           }),
                                           6)));
  u.stitches.push_back(openPath(offsetLine(curve([](Path& p) {
                                             p.moveTo(414, 276);
                                             p.cubicTo(426, 264, 446, 258, 462, 258);
                                           }),
                                           5)));
  u.highlights.push_back(openPath(curve([](Path& p) {
    p.moveTo(112, 392);
    p.cubicTo(134, 382, 152, 376, 168, 372);
  })));
  u.details = [](Canvas& c) { metalRing(c, 398, 214, 15, 16); };
  return u;
}

Upper bootie() {
  Upper u;
  auto top = curve([](Path& p) {
    p.moveTo(kToeTop);
    // Over the instep, a little above the foot's top line all the way.
    p.cubicTo(160, 358, 250, 312, 300, 279);
    p.cubicTo(340, 254, 382, 238, 388, 214);
    p.lineTo(389, 188);
    // The rim at the ankle. The lining below is a thin sliver on top of this curve, and its last
    // segment is the same curve in reverse, so edits here have to be repeated there.
    p.cubicTo(420, 181, 450, 181, 472, 186);
    p.cubicTo(468, 206, 465, 226, 468, 244);
  });
  u.near = closedUpper(top, {468, 244});
  // Elastic side panel (Chelsea style).
  Path gusset;
  gusset.moveTo(414, 186);
  gusset.cubicTo(420, 212, 428, 236, 436, 254);
  gusset.cubicTo(444, 236, 450, 212, 452, 184);
  gusset.close();
  u.lining = Path();
  Path rim;
  rim.moveTo(389, 188);
  rim.cubicTo(420, 176, 452, 174, 472, 186);
  rim.cubicTo(450, 181, 420, 181, 389, 188);
  rim.close();
  u.lining.append(rim);
  u.stitches.push_back(openPath(offsetLine(curve([](Path& p) {
                                             p.moveTo(393, 196);
                                             p.cubicTo(420, 189, 448, 189, 466, 193);
                                           }),
                                           0)));
  u.stitches.push_back(openPath(curve([](Path& p) {
    p.moveTo(120, 430);
    p.cubicTo(118, 404, 140, 384, 176, 372);
  })));
  u.highlights.push_back(openPath(offsetLine(betweenX(top, 100, 330), 10)));
  // The gusset is captured by value because this runs from renderUpper(), long after the local
  // path is gone.
  u.details = [gusset](Canvas& c) {
    Mask g = c.mask(gusset);
    c.fill(g, Paint::solid(hex(0xb9b3c1)));
    for (int i = 0; i < 7; ++i) {
      // t goes from 0 to 1 over seven ribs while the lines move from y 190 to 248 and shrink from
      // 31 to 6 wide, following the panel's taper. Cutting them to the panel removes what still
      // sticks out.
      float t = i / 6.0f;
      Path rib;
      rib.moveTo(418 + t * 14, 190 + t * 58);
      rib.lineTo(449 - t * 11, 190 + t * 58);
      c.fill(intersect(g, c.mask(strokeOutline(rib, 1.3f))), Paint::solid(hex(0x8c8696)));
    }
    c.fill(c.mask(strokeOutline(gusset, 2.0f)), Paint::solid(kOutlineGrey));
    // Pull tab at the back.
    Path tab;
    // The tab rises above the boot's rim. As it is drawn among the details, its alpha is still
    // counted in both masks, so the silhouette includes it.
    tab.roundRect(458, 168, 14, 26, 6);
    Path hole;
    hole.roundRect(462, 172, 6, 10, 3);
    Mask t = subtract(c.mask(tab), c.mask(hole));
    c.fill(t, vgrad(168, 194, hex(0xf4f2f6), hex(0xc8c2cc)));
    c.fill(c.mask(strokeOutline(tab, 1.6f)), Paint::solid(kOutlineGrey));
  };
  return u;
}

Upper tStrap() {
  Upper u;
  Vec2 back{465, 246};
  auto top = curve([&](Path& p) {
    p.moveTo(kToeTop);
    p.cubicTo(130, 367, 170, 360, 196, 358);
    p.cubicTo(240, 354, 300, 340, 346, 318);
    p.cubicTo(392, 294, 436, 262, back.x, back.y);
  });
  u.near = closedUpper(top, back);
  // Strap up the instep to the ankle strap.
  u.near.append(band(curve([](Path& p) {
                       // The strap ends at (386, 236), close to the start of the ankle strap at
                       // (390, 228). Their rounded ends overlap, which closes the joint of the T.
                       p.moveTo(204, 352);
                       p.cubicTo(260, 320, 330, 276, 386, 236);
                     }),
                     15));
  u.near.append(band(curve([](Path& p) {
                       p.moveTo(390, 228);
                       p.cubicTo(418, 224, 446, 220, 470, 216);
                     }),
                     13));
  u.lining = liningAbove(fromX(top, 196), 12);
  u.stitches.push_back(openPath(offsetLine(betweenX(top, 110, 462), 6)));
  u.highlights.push_back(openPath(offsetLine(betweenX(top, 100, 190), 9)));
  u.details = [](Canvas& c) { metalRing(c, 398, 220, 15, 16); };
  return u;
}

Upper laceUp() {
  Upper u;
  Vec2 back{465, 244};
  // The tongue rises over the instep well above the quarter's laced edge.
  auto top = curve([&](Path& p) {
    p.moveTo(kToeTop);
    p.cubicTo(150, 364, 214, 340, 258, 314);
    p.cubicTo(294, 292, 324, 268, 350, 254);
    p.cubicTo(382, 248, 430, 248, back.x, back.y);
  });
  u.near = closedUpper(top, back);
  u.lining = liningAbove(fromX(top, 350), 9);
  // The laced edge of the outer leather. It runs below the topline over nearly the same x range,
  // and the strip between the two is the tongue.
  auto quarter = curve([](Path& p) {
    p.moveTo(250, 344);
    p.cubicTo(284, 326, 320, 304, 358, 282);
  });
  u.stitches.push_back(openPath(offsetLine(quarter, 6)));
  u.stitches.push_back(openPath(offsetLine(fromX(top, 356), 6)));
  u.stitches.push_back(openPath(curve([](Path& p) {
    p.moveTo(150, 432);
    p.cubicTo(146, 404, 170, 380, 214, 362);
  })));
  u.highlights.push_back(openPath(offsetLine(betweenX(top, 100, 240), 9)));
  // Kept to the stretch above the laced edge, so that the tongue's two sides have about the same
  // length and the laces can pair up points on both.
  auto topLine = betweenX(top, 250, 352);
  u.details = [quarter, topLine](Canvas& c) {
    // Tongue in a slightly deeper shade between the laced edge and the top.
    Path tongue;
    tongue.moveTo(quarter.front());
    for (Vec2 v : quarter) tongue.lineTo(v);
    // Walks back along the top edge 2 lower than the edge itself. The details are painted over the
    // upper's outline, and without this offset the tongue would hide part of that line.
    for (size_t i = topLine.size(); i-- > 0;) tongue.lineTo(topLine[i].x, topLine[i].y + 2);
    tongue.close();
    c.fill(c.mask(tongue), Paint::solid(hex(0xdcd6e2)));
    c.fill(c.mask(strokeOutline(openPath(quarter), 2.4f)), Paint::solid(kOutlineGrey));
    // Eyelets along the edge; the lace zigzags from them over the tongue.
    auto onLine = [](const std::vector<Vec2>& l, float t) { return l[static_cast<size_t>(t * (l.size() - 1))]; };
    std::vector<Vec2> eyes, tops;
    for (int i = 0; i < 5; ++i) {
      // The eyelets sit at 0.08, 0.28, 0.48, 0.68 and 0.88 of the laced edge. Each lace's upper
      // end lies 0.1 further along the top, so the laces lean; the last one comes to 0.98, which
      // is also the cap that keeps the index inside the line.
      float t = 0.08f + i * 0.2f;
      eyes.push_back(onLine(quarter, t));
      tops.push_back(onLine(topLine, std::min(0.98f, t + 0.1f)) + Vec2{0, 5});
    }
    for (int i = 0; i < 5; ++i) {
      std::vector<Vec2> seg = {eyes[i], tops[i]};
      // A lace goes from its eyelet up to the top and down to the next eyelet, which makes the
      // zigzag. The last one has no next eyelet and stays a single stroke of two points, the least
      // that band() can take.
      if (i + 1 < 5) seg.push_back(eyes[i + 1]);
      Path lace = band(seg, 5.0f);
      Mask lm = c.mask(lace);
      c.shadow(lm, {0, 0, 0, 0.22f}, 1, 2, 2);
      c.fill(lm, Paint::solid(hex(0xf4f2f6)));
      c.fill(c.mask(strokeOutline(lace, 1.2f)), Paint::solid(kOutlineGrey));
    }
    // The eyelets come after the laces so that the rings cover the lace ends.
    for (Vec2 e : eyes) {
      Path ring;
      ring.circle(e.x, e.y, 4.6f);
      c.fill(ring, hex(0x8a8494));
      Path hole;
      hole.circle(e.x, e.y, 2);
      c.fill(hole, hex(0x4a4454));
    }
    // Bow at the top of the lacing.
    Vec2 k = tops.back() + Vec2{6, -4};
    for (float s : {-1.0f, 1.0f}) {
      Path loop(Affine::rotateAround(s * 0.35f, k));
      // The loop's inner end lies at the knot, since its centre is 13 away and its half width is
      // 13. It is then tilted about the knot, in opposite directions for the two sides.
      loop.ellipse(k.x + s * 13, k.y - 2, 13, 7);
      Mask lm = c.mask(loop);
      c.shadow(lm, {0, 0, 0, 0.2f}, 1, 2, 2);
      c.fill(lm, Paint::solid(hex(0xf4f2f6)));
      c.fill(c.mask(strokeOutline(loop, 1.6f)), Paint::solid(kOutlineGrey));
      Path end;
      end.moveTo(k);
      end.lineTo(k.x + s * 10, k.y + 18);
      c.fill(c.mask(band({k, {k.x + s * 8, k.y + 20}}, 4.5f)), Paint::solid(hex(0xf4f2f6)));
      c.fill(c.mask(strokeOutline(band({k, {k.x + s * 8, k.y + 20}}, 4.5f), 1.2f)), Paint::solid(kOutlineGrey));
    }
    // Drawn last, over the point where both loops and both ends meet.
    Path knot;
    knot.circle(k.x, k.y, 5);
    c.fill(knot, hex(0xe4e0e8));
    c.fill(c.mask(strokeOutline(knot, 1.2f)), Paint::solid(kOutlineGrey));
  };
  return u;
}

// The name becomes the last part of the catalogue names. build is a plain function pointer, so the
// lambdas in the table must not capture anything.
struct UpperEntry {
  const char* name;
  const char* what;
  Upper (*build)();
};

// shoePreviewSheet() picks uppers by their index here, which starts at 0 and is one less than the
// number in the name. An entry put in the middle changes which shoes the preview shows.
const UpperEntry kUppers[] = {
    {"01", "classic pump", [] { return pump(false); }},
    {"02", "peep-toe pump", [] { return pump(true); }},
    {"03", "Mary Jane with a buttoned strap (the upper shown first)", maryJane},
    {"04", "slingback with a buckled heel strap", slingback},
    {"05", "open-toe sandal with heel cup and ankle strap", sandal},
    {"06", "Chelsea ankle bootie with elastic side and pull tab", bootie},
    {"07", "T-strap with buckled ankle strap", tStrap},
    {"08", "lace-up heel with eyelets and a bow", laceUp},
};

struct UpperArt {
  Canvas picture;
  Mask silhouette;  // near + lining + details, minus the sole
  Mask nearOnly;    // what stays in front of the foot
};

// Paints lining, material, outline and details in that order, from the inside of the shoe
// outwards. The masks are taken from the same canvases, so they match the picture's edges exactly.
UpperArt renderUpper(const Upper& u) {
  UpperArt out;
  Canvas c(kSize, kSize);
  // The sole is taken out of both masks but left in the picture: the sole layer is drawn over the
  // upper and hides what lies under it, while a pattern drawn later must not run onto the sole.
  Mask sole = c.mask(solePath());
  // Lining first: darker, inside the shoe.
  Mask lining = c.mask(u.lining);
  if (!lining.empty()) {
    c.fill(lining, vgrad(180, 440, hex(0xa8a2b0), kLining));
    c.fill(c.mask(strokeOutline(u.lining, 2.0f)), Paint::solid(kOutlineGrey));
  }
  Mask nearArea = subtract(c.mask(u.near), c.mask(u.holes));
  Mask outline = c.mask(strokeOutline(u.near, kOutline));
  Mask holeRim = c.mask(strokeOutline(u.holes, kOutline));
  // The material gets its own canvas because the shading uses Blend::Atop, which paints just where
  // something is already there. Done on the main canvas, the shading would also fall on the
  // lining.
  Canvas mat(kSize, kSize);
  mat.fill(nearArea, vgrad(170, 440, hex(0xfdfcfe), hex(0xd9d4de)));
  // Soft darkening along every edge gives the leather its roundness.
  mat.fill(subtract(nearArea, blur(nearArea, 16, kSize, kSize)), Paint::solid({0.25f, 0.2f, 0.32f, 0.35f}), Blend::Atop);
  // A soft sheen on the toe box.
  Path toeSheen;
  toeSheen.ellipse(96, 392, 30, 11);
  mat.fill(blur(c.mask(toeSheen), 10, kSize, kSize), Paint::solid({1, 1, 1, 0.7f}), Blend::Atop);
  // Highlights and stitches are added before the outline, so the outline stays crisp over both.
  for (const Path& h : u.highlights)
    mat.fill(blur(c.mask(strokeOutline(h, 7)), 6, kSize, kSize), Paint::solid({1, 1, 1, 0.9f}), Blend::Atop);
  for (const Path& s : u.stitches)
    mat.fill(intersect(nearArea, c.mask(strokeOutline(dashed(s, 6, 4), 1.6f, Cap::Butt))),
             Paint::solid(kStitchGrey));
  c.draw(mat);
  c.fill(outline, Paint::solid(kOutlineGrey));
  c.fill(holeRim, Paint::solid(kOutlineGrey));
  // The details go on a separate canvas so that their alpha can be added to the mask below.
  // Whatever a details function draws counts as lying in front of the foot.
  Canvas det(kSize, kSize);
  if (u.details) u.details(det);
  c.draw(det);
  // The lining is left out on purpose: it is behind the foot, and the foot has to be able to cover
  // it.
  Mask nearAll = unite(unite(nearArea, outline), det.alpha());
  // Clears whatever the outline or the details put inside a hole, apart from the hole's rim, so
  // that the foot shows through a peep toe.
  nearAll = subtract(nearAll, subtract(c.mask(u.holes), holeRim));
  out.nearOnly = subtract(nearAll, sole);
  out.silhouette = subtract(c.alpha(), sole);
  // The canvas is moved out last, since its alpha and its mask() calls are needed up to here.
  out.picture = std::move(c);
  return out;
}

Canvas maskPicture(const Mask& m) {
  Canvas c(kSize, kSize);
  c.fill(m, Paint::solid(pal::white));
  return c;
}

// What the foot covers outside the near material comes out of the mask.
Mask footMask(const UpperArt& a) {
  Canvas foot = drawFoot();
  Mask f = foot.alpha();
  // Where the foot lies over the lining, nearOnly is 0, so hidden is 1 and the mask drops to 0.
  // Where a strap crosses the foot, nearOnly is 1, hidden is 0 and the mask keeps the strap.
  Mask hidden = subtract(f, a.nearOnly);  // foot visible here
  return subtract(a.silhouette, hidden);
}

// ---------------------------------------------------------------- heels

Path heelTopLift(float x0, float x1) {
  Path p;
  // The lift covers the last 7 above the ground, from y 433 to 440. Callers pass x values 1 wider
  // on each side than the foot of the heel.
  p.roundRect(x0, kGround - 7, x1 - x0, 7, 2);
  return p;
}

struct HeelShape {
  Path body;
  Path lift;
  std::vector<Path> lines;  // decorative grooves
};

// The bodies start near y 308, run to (470, 298) under the heel seat and reach down to y 440, so
// any heel fits any upper. The kind numbers have to match the order of kHeelNames.
HeelShape heelShape(int kind) {
  HeelShape h;
  Path& p = h.body;
  switch (kind) {
    case 0:  // stiletto
      p.moveTo(384, 308);
      p.lineTo(470, 298);
      p.cubicTo(466, 340, 452, 396, 450, 440);
      p.lineTo(440, 440);
      p.cubicTo(438, 396, 420, 334, 384, 308);
      h.lift = heelTopLift(439, 451);
      break;
    case 1:  // block
      p.moveTo(380, 308);
      p.lineTo(470, 298);
      p.cubicTo(468, 350, 466, 400, 465, 440);
      p.lineTo(415, 440);
      p.cubicTo(410, 380, 398, 334, 380, 308);
      h.lift = heelTopLift(414, 466);
      break;
    case 2:  // cone
      p.moveTo(384, 308);
      p.lineTo(470, 298);
      p.lineTo(453, 440);
      p.lineTo(435, 440);
      p.close();
      h.lift = heelTopLift(434, 454);
      break;
    case 3:  // curvy Louis heel
      p.moveTo(382, 308);
      p.lineTo(470, 298);
      p.cubicTo(470, 350, 450, 390, 458, 440);
      p.lineTo(420, 440);
      p.cubicTo(428, 410, 440, 380, 428, 356);
      p.cubicTo(418, 336, 400, 318, 382, 308);
      h.lift = heelTopLift(419, 459);
      break;
    case 4:  // wedge
      // The wedge fills the whole arch, starting at x 204, so its front curve follows the
      // underside of the sole. It needs a long flat lift of its own in place of the small one.
      p.moveTo(204, 436);
      p.cubicTo(256, 436, 320, 398, 373, 312);
      p.lineTo(470, 298);
      p.cubicTo(470, 350, 466, 400, 464, 440);
      p.lineTo(204, 440);
      p.close();
      h.lift = Path();
      h.lift.roundRect(204, kGround - 6, 260, 6, 2);
      // The lambda is called on the spot, so that the groove can be built and pushed in one
      // statement.
      h.lines.push_back([] {
        Path l;
        l.moveTo(222, 428);
        l.cubicTo(300, 420, 380, 360, 464, 312);
        return l;
      }());
      break;
    case 5:  // spool
      p.moveTo(384, 308);
      p.lineTo(470, 298);
      p.cubicTo(466, 330, 450, 350, 452, 376);
      p.cubicTo(454, 404, 466, 420, 464, 440);
      p.lineTo(418, 440);
      p.cubicTo(418, 420, 430, 404, 430, 376);
      p.cubicTo(430, 346, 412, 320, 384, 308);
      h.lift = heelTopLift(417, 465);
      break;
    case 6:  // sculpted comma heel, sweeping back
      p.moveTo(384, 308);
      p.lineTo(470, 298);
      p.cubicTo(486, 330, 484, 390, 478, 440);
      p.lineTo(462, 440);
      p.cubicTo(462, 400, 450, 356, 384, 308);
      h.lift = heelTopLift(461, 479);
      break;
    // Takes kind 7, and also any number outside the list.
    default:  // stacked block
      p.moveTo(388, 308);
      p.lineTo(470, 298);
      p.lineTo(468, 440);
      p.lineTo(426, 440);
      p.cubicTo(420, 380, 408, 332, 388, 308);
      h.lift = heelTopLift(425, 469);
      for (int i = 1; i < 10; ++i) {
        // Nine seams, 13 apart, from y 325 to 429. They run from x 380 to 480, wider than the
        // heel, because renderHeel() cuts them to the body.
        float y = 312 + i * 13.0f;
        Path l;
        l.moveTo(380, y);
        l.lineTo(480, y - 1);
        h.lines.push_back(l);
      }
      break;
  }
  // The cone and the wedge have already closed their contour in their own case. The others end on
  // their starting point and are closed here.
  if (kind != 4 && kind != 2) p.close();
  return h;
}

// One name for each case of heelShape(), in the same order. addShoePictures() reads eight of them.
const char* const kHeelNames[] = {"stiletto", "block", "cone", "curvy Louis", "wedge", "spool", "sculpted comma", "stacked block"};

Canvas renderHeel(int kind) {
  Canvas c(kSize, kSize);
  HeelShape h = heelShape(kind);
  Mask body = c.mask(h.body);
  c.fill(body, Paint::linear({380, 0}, {476, 0}, {{0, hex(0xd2ccd6)}, {0.35f, hex(0xfbfafc)}, {1, hex(0xc6c0cc)}}));
  // A blurred mask is close to 1 deep inside and about one half at a straight edge. Subtracting it
  // from the body leaves a band that is strongest at the edge and fades inwards, which makes the
  // heel look round.
  c.fill(subtract(body, blur(body, 10, kSize, kSize)), Paint::solid({0.25f, 0.2f, 0.32f, 0.3f}), Blend::Atop);
  // A shadow from the sole, strongest at y 296 and gone by y 330. Atop keeps it on the heel.
  c.fill(body, vgrad(296, 330, {0.2f, 0.15f, 0.25f, 0.25f}, {0, 0, 0, 0}), Blend::Atop);
  for (size_t i = 0; i < h.lines.size(); ++i)
    c.fill(intersect(body, c.mask(strokeOutline(h.lines[i], 1.6f))), Paint::solid(kStitchGrey));
  c.fill(c.mask(h.lift), Paint::solid(hex(0x5c566a)));
  // The outline comes after the lift so that the lift does not cover the line at the bottom of the
  // heel.
  c.fill(c.mask(strokeOutline(h.body, kOutline)), Paint::solid(kOutlineGrey));
  return c;
}

// ---------------------------------------------------------------- sole

Canvas renderSole() {
  Canvas c(kSize, kSize);
  Path s = solePath();
  Mask m = c.mask(s);
  c.fill(m, vgrad(294, 440, hex(0xf6f4f8), hex(0xdcd7e0)));
  // Lighter top edge, darker tread.
  Path topEdge;
  // This line and the tread below are written out by hand and not taken from solePath(). Both are
  // cut to the sole's mask, so they can't spill over, but a change to the sole's shape has to be
  // repeated here.
  topEdge.moveTo(470, 296);
  topEdge.lineTo(372, 307);
  topEdge.cubicTo(316, 393, 252, 432, 204, 432);
  topEdge.lineTo(70, 432);
  c.fill(intersect(m, c.mask(strokeOutline(topEdge, 4))), Paint::solid({1, 1, 1, 0.8f}));
  Path tread;
  tread.moveTo(60, 438);
  tread.lineTo(204, 438);
  tread.cubicTo(256, 438, 320, 400, 373, 314);
  tread.lineTo(470, 303);
  c.fill(intersect(m, c.mask(strokeOutline(tread, 5))), Paint::solid({0.3f, 0.25f, 0.35f, 0.3f}));
  c.fill(c.mask(strokeOutline(s, 2.2f)), Paint::solid(kOutlineGrey));
  return c;
}

// ---------------------------------------------------------------- patterns

// Motifs are drawn light with a soft grey rim, so they show on a white
// button and take a tint well. Each pattern fills the whole frame.
void motifFill(Canvas& c, const Mask& m) {
  c.fill(m, Paint::solid(hex(0xfbfafc)));
  // The rim is the part of the mask that blurring takes away, painted with Atop so that it stays
  // on the motif. All motifs of a pattern come in one mask, so touching ones share a rim.
  c.fill(subtract(m, blur(m, 4, kSize, kSize)), Paint::solid(hex(0xb9b3c1, 0.9f)), Blend::Atop);
}

Canvas patternStripes() {
  Canvas c(kSize, kSize);
  Path p(Affine::rotateAround(-kPi / 5, {256, 256}));
  // The stripes reach far beyond the frame because they are turned by 36 degrees afterwards. They
  // extend 417 to either side of the centre, and a corner of the frame is about 362 away from it.
  for (int i = -12; i <= 12; ++i) p.rect(256 + i * 34.0f - 9, -200, 18, 900);
  motifFill(c, c.mask(p));
  return c;
}

Canvas patternDots() {
  Canvas c(kSize, kSize);
  Path p;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) p.circle(x * 44.0f + (y % 2) * 22.0f, y * 44.0f, 11);
  motifFill(c, c.mask(p));
  return c;
}

Canvas patternHearts() {
  Canvas c(kSize, kSize);
  Path p;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) p.heart(x * 56.0f + (y % 2) * 28.0f, y * 52.0f, 26);
  motifFill(c, c.mask(p));
  return c;
}

Canvas patternStars() {
  Canvas c(kSize, kSize);
  Path big, small;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      float cx = x * 60.0f + (y % 2) * 30.0f, cy = y * 56.0f;
      // The remainder is taken first, so the stars turn by 0, 0.2 or 0.4 and neighbours don't look
      // alike.
      big.roundStar(cx, cy, 16, 7, 5, 0.3f, (x + y) % 3 * 0.2f);
      small.circle(cx + 30, cy + 26, 3.5f);
    }
  motifFill(c, unite(c.mask(big), c.mask(small)));
  return c;
}

Canvas patternGingham() {
  Canvas c(kSize, kSize);
  Path v, h;
  for (int i = 0; i < 14; ++i) {
    v.rect(i * 40.0f, 0, 20, kSize);
    h.rect(0, i * 40.0f, kSize, 20);
  }
  Mask mv = c.mask(v), mh = c.mask(h);
  c.fill(mv, Paint::solid(hex(0xf4f2f6, 0.55f)));
  c.fill(mh, Paint::solid(hex(0xf4f2f6, 0.55f)));
  // The crossings get a third layer. A single band has an alpha of 0.55, two of them give about
  // 0.8, and this brings the crossing to about 0.9, like threads woven over each other.
  c.fill(intersect(mv, mh), Paint::solid(hex(0xffffff, 0.5f)));
  return c;
}

Canvas patternLeopard() {
  Canvas c(kSize, kSize);
  // A small generator of its own with a fixed start, so the picture is the same on every run.
  // Every call moves the sequence on: adding, removing or reordering one changes all the spots
  // that follow.
  uint32_t seed = 12345;
  auto rnd = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>((seed >> 8) & 0xffff) / 65535.0f;
  };
  // Rosettes: three to five irregular flecks round an open centre, with a
  // few loose spots in between.
  Path spots;
  auto fleck = [&](float x, float y, float r, float rot) {
    std::vector<Vec2> pts;
    for (int k = 0; k < 6; ++k) {
      float a = rot + k * kPi / 3;
      // The radius varies between 0.7 and 1.15 times r, so r = 5 gives 3.5 to 5.75. The next line
      // stretches it sideways and flattens it, before the points are joined into a smooth blob.
      float rr = r * (0.7f + 0.45f * rnd());
      pts.push_back({x + pm::cos(a) * rr * 1.4f, y + pm::sin(a) * rr * 0.8f});
    }
    Path f;
    f.smoothClosed(pts);
    spots.append(f);
  };
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      float cx = x * 62.0f + (y % 2) * 31.0f + (rnd() - 0.5f) * 18, cy = y * 60.0f + (rnd() - 0.5f) * 16;
      // rnd() can return exactly 1, and the factor 2.99 keeps the result at 5 even then. With a
      // factor of 3 a sixth fleck would be possible.
      int n = 3 + static_cast<int>(rnd() * 2.99f);
      float r0 = 14 + rnd() * 5, a0 = rnd() * 2 * kPi;
      for (int k = 0; k < n; ++k) {
        float a = a0 + k * 2 * kPi / n + (rnd() - 0.5f) * 0.5f;
        fleck(cx + pm::cos(a) * r0, cy + pm::sin(a) * r0 * 0.85f, 5 + rnd() * 2.5f, a + kPi / 2);
      }
      if (rnd() < 0.6f) {
        // One draw per statement: the order of a call's arguments is the compiler's choice.
        const float size = 3 + rnd() * 2;
        fleck(cx + 30, cy + 28, size, rnd() * kPi);
      }
    }
  motifFill(c, c.mask(spots));
  return c;
}

Canvas patternFlowers() {
  Canvas c(kSize, kSize);
  Mask petals, centres;
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) {
      float cx = x * 80.0f + (y % 2) * 40.0f, cy = y * 76.0f;
      Path pet;
      for (int k = 0; k < 5; ++k) {
        // Five petals 72 degrees apart, with an extra turn that depends on the flower's place in
        // the grid, so that the flowers are not all alike.
        float a = k * 2 * kPi / 5 + (x + y) * 0.3f;
        Path one(Affine::rotateAround(a, {cx, cy}));
        one.ellipse(cx, cy - 14, 9, 14);
        pet.append(one);
      }
      petals = unite(petals, c.mask(pet));
      Path ctr;
      ctr.circle(cx, cy, 7);
      centres = unite(centres, c.mask(ctr));
      Path leaf(Affine::rotateAround(0.6f, {cx + 34, cy + 30}));
      leaf.ellipse(cx + 34, cy + 30, 4, 9);
      // Leaves go into the petal mask and are therefore filled and rimmed with the petals. The
      // centres are kept apart, as they get a darker colour on top.
      petals = unite(petals, c.mask(leaf));
    }
  motifFill(c, petals);
  c.fill(centres, Paint::solid(hex(0xc7c1cd)));
  return c;
}

Canvas patternZigzag() {
  Canvas c(kSize, kSize);
  Path p;
  for (int row = -1; row < 12; ++row) {
    Path z;
    float y = row * 48.0f;
    z.moveTo(-30, y);
    // Each line runs from x -30 to 570, so its flat ends fall outside the 512 frame. Odd points
    // are 20 lower, which makes the zigzag.
    for (int i = 0; i <= 20; ++i) z.lineTo(-30 + i * 30.0f, y + (i % 2 ? 20.0f : 0.0f));
    p.append(strokeOutline(z, 11, Cap::Butt));
  }
  motifFill(c, c.mask(p));
  return c;
}

Canvas patternPlaid() {
  Canvas c(kSize, kSize);
  Path wide, thin;
  for (int i = 0; i < 8; ++i) {
    // Both directions of the wide bands share one path and are filled once, so their crossings
    // don't get a double layer as they do in the gingham.
    wide.rect(i * 72.0f, 0, 26, kSize);
    wide.rect(0, i * 72.0f, kSize, 26);
    thin.rect(i * 72.0f + 44, 0, 5, kSize);
    thin.rect(0, i * 72.0f + 44, kSize, 5);
  }
  c.fill(c.mask(wide), Paint::solid(hex(0xf4f2f6, 0.6f)));
  c.fill(c.mask(thin), Paint::solid(hex(0xffffff, 0.95f)));
  return c;
}

struct PatternEntry {
  const char* what;
  Canvas (*draw)();
};
// The order matters twice: addShoePictures() numbers the patterns from 01 in this order, and
// shoePreviewSheet() picks them by an index that starts at 0.
const PatternEntry kPatterns[] = {
    {"diagonal stripes", patternStripes}, {"polka dots", patternDots},   {"hearts", patternHearts},
    {"stars", patternStars},              {"gingham", patternGingham},   {"leopard rosettes", patternLeopard},
    {"daisies", patternFlowers},          {"zigzag", patternZigzag},     {"plaid", patternPlaid},
};

// The seamless tile that the designer's background is filled with.
Canvas patternTile() {
  const int S = 128;
  Canvas c(S, S);
  c.clear(hex(0xffe3ef));
  // Motifs drawn at every wrapped offset so the tile repeats without a seam.
  for (int oy = -1; oy <= 1; ++oy)
    for (int ox = -1; ox <= 1; ++ox) {
      // Nine copies, shifted by -128, 0 and 128 each way. The star at (0, 0) shows why: its copies
      // land on all four corners, and each corner keeps a quarter of it, which join up again when
      // tiles are laid side by side.
      float dx = ox * S, dy = oy * S;
      Path h;
      h.heart(32 + dx, 34 + dy, 22);
      c.fill(h, hex(0xffc2da));
      Path h2;
      h2.heart(96 + dx, 98 + dy, 22);
      c.fill(h2, hex(0xffc2da));
      Path d;
      d.circle(96 + dx, 30 + dy, 5);
      d.circle(30 + dx, 96 + dy, 5);
      c.fill(d, hex(0xffffff, 0.9f));
      Path st;
      st.roundStar(64 + dx, 64 + dy, 9, 4, 4, 0.2f);
      st.roundStar(0 + dx, 0 + dy, 7, 3, 4, 0.2f);
      c.fill(st, hex(0xffffff));
    }
  return c;
}

Canvas tinted(const Canvas& src, Color t) {
  Canvas out = src;
  auto& d = out.data();
  for (size_t i = 0; i < d.size(); i += 4) {
    // The pixels hold colour already multiplied by alpha, so the tint's alpha has to scale the
    // colour channels as well. A half covered white pixel of 0.5 in all four channels, tinted with
    // red 1, green 0.4 and alpha 0.75, gets red 0.375, green 0.15 and alpha 0.375.
    d[i] *= t.r * t.a;
    d[i + 1] *= t.g * t.a;
    d[i + 2] *= t.b * t.a;
    d[i + 3] *= t.a;
  }
  return out;
}

Canvas maskedBy(const Canvas& src, const Mask& m, bool inside) {
  Canvas out = src;
  // The two branches are complements: one keeps what lies inside the mask, the other removes it.
  // With the same mask, a pattern and a foot therefore share the shoe without covering each other.
  if (inside) {
    out.clipTo(m);
  } else {
    out.fill(m, Paint::solid({0, 0, 0, 1}), Blend::Erase);
  }
  return out;
}

}  // namespace

void addShoePictures(Catalogue& cat) {
  // Each upper gives four pictures, and each callback renders the upper afresh. items0 and Items0
  // are different entries that differ in the capital alone: the 512 layer and the 256 store
  // picture.
  for (const UpperEntry& e : kUppers) {
    std::string name = e.name;
    auto build = e.build;
    cat.push_back({"items0/" + name, std::string("upper ") + name + ": " + e.what + " (512 shoe frame, tintable)",
                   [build] { return renderUpper(build()).picture; }});
    cat.push_back({"mask/" + name, "mask of upper " + name + ": its whole silhouette, white",
                   [build] { return maskPicture(renderUpper(build()).silhouette); }});
    cat.push_back({"maskfoot/" + name, "mask of upper " + name + " while the foot is shown (foot area removed)",
                   [build] { return maskPicture(footMask(renderUpper(build()))); }});
    cat.push_back({"Items0/" + name, "store display upper " + name + " (256, also its own mask)",
                   [build] { return resized(renderUpper(build()).picture, 256, 256); }});
  }
  // The count has to agree with kHeelNames and with the cases of heelShape(). The names start at
  // 01 while the kinds start at 0.
  for (int i = 0; i < 8; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "%02d", i + 1);
    cat.push_back({std::string("items1/") + name, std::string("heel: ") + kHeelNames[i] + " (512 shoe frame, tintable)",
                   [i] { return renderHeel(i); }});
    cat.push_back({std::string("Items1/") + name, std::string("store display heel: ") + kHeelNames[i] + " (256)",
                   [i] { return resized(renderHeel(i), 256, 256); }});
  }
  int n = 0;
  for (const PatternEntry& p : kPatterns) {
    char name[8];
    std::snprintf(name, sizeof name, "%02d", ++n);
    auto draw = p.draw;
    cat.push_back({std::string("items3/") + name, std::string("pattern: ") + p.what + " (512 shoe frame, tintable)", draw});
    cat.push_back({std::string("Items3/") + name, std::string("store display pattern: ") + p.what + " (256)",
                   [draw] { return resized(draw(), 256, 256); }});
  }
  cat.push_back({"Shoe2D/Sole", "the sole layer (512 shoe frame, tintable, never replaced)", renderSole});
  cat.push_back({"Shoe2D/Foot", "the foot inside the shoe (512 shoe frame, skin tones, draw outside the mask)",
                 drawFoot});
  cat.push_back({"Pattern", "seamless 128 x 128 tile of hearts and stars for the tiled background", patternTile});
}

Canvas shoePreviewSheet() {
  struct Combo {
    // Indices into kUppers, the heel kinds and kPatterns, all from 0. A pattern of -1 means none,
    // and then cp is not used.
    int upper, heel, pattern;
    Color cu, ch, cs, cp;
    bool foot;
  };
  const Combo combos[] = {
      {2, 0, -1, hex(0xff6fa8), hex(0xff6fa8), hex(0x7a2a55), {}, false},
      {2, 0, 1, hex(0xff6fa8), hex(0xff6fa8), hex(0x7a2a55), hex(0xffffff, 0.75f), true},
      {0, 2, 0, hex(0x7fb6ff), hex(0x3a5aa8), hex(0x2b3350), hex(0xffffff, 0.75f), false},
      {1, 3, 2, hex(0xffd166), hex(0xe8a33d), hex(0x8a5a20), hex(0xff5f7e, 0.75f), true},
      {3, 1, 4, hex(0x9b7bff), hex(0x6c4fd6), hex(0x30245a), hex(0xffffff, 0.75f), true},
      {4, 5, -1, hex(0x3dd6c0), hex(0x3dd6c0), hex(0x1e6e64), {}, true},
      {5, 7, 5, hex(0xc98a5a), hex(0x8a5a36), hex(0x3a2616), hex(0x3a2616, 0.75f), true},
      {6, 4, 6, hex(0xff8a5c), hex(0xfff0e0), hex(0x8a3a20), hex(0xffffff, 0.75f), true},
      {7, 6, 8, hex(0xf2f2f2), hex(0x333344), hex(0x333344), hex(0xff5fa2, 0.75f), false},
      {7, 6, 3, hex(0x44aa77), hex(0x225544), hex(0x112a22), hex(0xffe066, 0.75f), true},
      {1, 0, -1, hex(0xe23b4e), hex(0xe23b4e), hex(0x4a1018), {}, false},
      {5, 1, -1, hex(0x3a3a4a), hex(0x3a3a4a), hex(0x1a1a22), {}, false},
  };
  const int cols = 4, cell = 512;
  // Rounds up, so a partly filled last row still gets its space: 12 shoes in 4 columns give (12 +
  // 3) / 4 = 3 rows, and 13 would give 4.
  const int rows = static_cast<int>(std::size(combos) + cols - 1) / cols;
  Canvas sheet(cols * cell, rows * cell);
  sheet.clear(hex(0xfff1f6));
  // The foot and the sole do not depend on the combination, so they are rendered once before the
  // loop.
  Canvas foot = drawFoot();
  Canvas sole = renderSole();
  for (size_t i = 0; i < std::size(combos); ++i) {
    const Combo& k = combos[i];
    UpperArt up = renderUpper(kUppers[k.upper].build());
    Canvas shoe(kSize, kSize);
    // The heel goes first, then the upper, and the sole over both, hiding the heel's top and the
    // upper's tucked-in lower edge. Foot and pattern follow, because they are limited by the mask
    // and not by the stacking.
    shoe.draw(tinted(renderHeel(k.heel), k.ch));
    shoe.draw(tinted(up.picture, k.cu));
    shoe.draw(tinted(sole, k.cs));
    // With the foot shown, the foot's area is out of the mask, so the pattern stays off the skin.
    // Without it the pattern covers the whole silhouette, lining included.
    Mask m = k.foot ? footMask(up) : up.silhouette;
    if (k.foot) shoe.draw(maskedBy(foot, m, false));
    if (k.pattern >= 0) shoe.draw(maskedBy(tinted(kPatterns[k.pattern].draw(), k.cp), m, true));
    Canvas small = resized(shoe, cell, cell);
    // Fills the sheet row by row: shoe 6 goes to column 2 of row 1, at (1024, 512).
    sheet.draw(small, static_cast<int>(i % cols) * cell, static_cast<int>(i / cols) * cell);
  }
  return sheet;
}

}  // namespace vl::art2d
