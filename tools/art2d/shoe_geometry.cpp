/*
 * Builds the fixed outlines that the shoe layers share and paints the foot that goes inside the
 * shoe. The append functions each carry on from the path's current point, so a closed upper takes
 * them in the order back edge, bottom line, toe front, which ends at kToeTop. The bottom line lies
 * about 6 px below the sole's top line, so the sole covers the upper's lower edge. drawFoot cuts
 * its own outline with aboveSolePath, which keeps the foot off the sole.
 */
#include "shoe_geometry.h"

#include <cmath>

#include "style.h"

namespace vl::art2d::shoe {

std::vector<Vec2> points(const Path& p, size_t contour) {
  if (contour >= p.contours().size()) return {};
  return p.contours()[contour].points;
}

std::vector<Vec2> offsetLine(const std::vector<Vec2>& pts, float d) {
  std::vector<Vec2> out;
  size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    // The direction at a point comes from its two neighbours, or from the single one at either
    // end. Where they coincide, as in a one-point line, there is no direction and the point stays
    // put. A line running right has t.y = 0, so d = 6 adds 6 to y and lands below it.
    Vec2 a = pts[i > 0 ? i - 1 : i], b = pts[i + 1 < n ? i + 1 : i];
    Vec2 t = b - a;
    float l = std::sqrt(t.x * t.x + t.y * t.y);
    if (l < 1e-6f) {
      out.push_back(pts[i]);
      continue;
    }
    // Positive d moves to the right of the direction of travel on screen.
    out.push_back({pts[i].x - t.y / l * d, pts[i].y + t.x / l * d});
  }
  return out;
}

Path openPath(const std::vector<Vec2>& pts) {
  Path p;
  if (pts.empty()) return p;
  p.moveTo(pts[0]);
  for (size_t i = 1; i < pts.size(); ++i) p.lineTo(pts[i]);
  return p;
}

Path solePath() {
  Path p;
  p.moveTo(470, 294);
  p.lineTo(372, 305);
  p.cubicTo(316, 391, 252, 430, 204, 430);
  p.lineTo(92, 430);
  p.cubicTo(74, 430, 56, 426, 50, 420);
  p.cubicTo(46, 428, 54, 438, 70, 439);
  p.cubicTo(80, 440, 88, 440, 96, 440);
  p.lineTo(204, 440);
  p.cubicTo(256, 440, 320, 402, 373, 316);
  p.lineTo(469, 305);
  p.cubicTo(474, 303, 475, 296, 470, 294);
  p.close();
  return p;
}

Path aboveSolePath() {
  // Everything above the sole's top line, closed over the top of the frame.
  Path p;
  p.moveTo(-10, -10);
  p.lineTo(kSize + 10, -10);
  p.lineTo(kSize + 10, 290);
  // From here to (50, 420) the points repeat the start of solePath. Change both together, or a gap
  // or overlap opens between foot and sole.
  p.lineTo(470, 294);
  p.lineTo(372, 305);
  p.cubicTo(316, 391, 252, 430, 204, 430);
  p.lineTo(92, 430);
  p.cubicTo(74, 430, 56, 426, 50, 420);
  p.lineTo(-10, 420);
  p.close();
  return p;
}

namespace {
std::vector<Vec2> bottomLine() {
  Path p;
  // Ends at (84, 436), where the first curve of appendToeFront takes over with a level tangent.
  p.moveTo(kBackBottom);
  p.lineTo(372, 311);
  p.cubicTo(317, 396, 253, 436, 204, 436);
  p.lineTo(84, 436);
  return points(p);
}
}  // namespace

void appendUpperBottom(Path& p) {
  for (Vec2 v : bottomLine()) p.lineTo(v);
}

void appendUpperBottomFrom(Path& p, float xStart) {
  // Skipped points leave no trace, so the path joins its current point to the first kept one with
  // a straight line.
  for (Vec2 v : bottomLine())
    if (v.x <= xStart) p.lineTo(v);
}

void appendToeFront(Path& p) {
  p.cubicTo(64, 436, 50, 428, 48, 413);
  p.cubicTo(46, 394, 64, 373, kToeTop.x, kToeTop.y);
}

void appendBackEdge(Path& p, Vec2 top) {
  p.lineTo(top);
  // The control points push the curve outwards behind the heel: a top of (465, 242) gives (474,
  // 254) and (478, 281) before it ends at (471, 301).
  p.cubicTo(top.x + 9, top.y + 12, kBackBottom.x + 7, kBackBottom.y - 20, kBackBottom.x, kBackBottom.y);
}

Path footOutline() {
  Path p;
  p.moveTo(462, 298);
  p.cubicTo(469, 286, 470, 262, 463, 240);
  p.cubicTo(458, 226, 456, 214, 457, 196);
  p.cubicTo(458, 160, 472, 118, 476, 70);
  // The leg is closed at y = -4, above the frame, so no outline is drawn across its cut end.
  p.lineTo(478, -4);
  p.lineTo(400, -4);
  p.cubicTo(400, 80, 397, 160, 397, 198);
  p.cubicTo(397, 214, 389, 226, 376, 236);
  p.cubicTo(330, 262, 270, 300, 220, 328);
  p.cubicTo(170, 354, 126, 372, 96, 386);
  p.cubicTo(72, 396, 56, 404, 55, 416);
  p.cubicTo(55, 426, 64, 432, 84, 434);
  p.lineTo(204, 436);
  p.cubicTo(254, 436, 318, 396, 372, 312);
  p.close();
  return p;
}

Canvas drawFoot() {
  Canvas c(kSize, kSize);
  Mask body = intersect(c.mask(footOutline()), c.mask(aboveSolePath()));
  const Color skin = hex(0xf4c4a0), skinLight = hex(0xfde0c8), skinShade = hex(0xd9977a);
  c.fill(body, Paint::linear({400, 0}, {470, 0}, skinLight, skin));
  // Shade along the back of the leg and under the arch, light on the shin.
  Mask edge = subtract(body, blur(body, 22, kSize, kSize));
  // The blurred mask drops below full cover near the rim, so the difference is a band that fades
  // inwards.
  c.fill(edge, Paint::solid(withAlpha(skinShade, 0.55f)), Blend::Atop);
  Path shin;
  shin.moveTo(408, 0);
  shin.cubicTo(406, 80, 404, 160, 404, 205);
  c.fill(blur(c.mask(strokeOutline(shin, 8)), 8, kSize, kSize), Paint::solid({1, 1, 1, 0.45f}), Blend::Atop);
  // Ankle bone and heel roundness.
  Path ankle;
  ankle.ellipse(440, 226, 14, 10);
  c.fill(blur(c.mask(ankle), 8, kSize, kSize), Paint::solid(withAlpha(skinShade, 0.5f)), Blend::Atop);
  Path ankleLight;
  ankleLight.ellipse(437, 222, 7, 5);
  c.fill(blur(c.mask(ankleLight), 5, kSize, kSize), Paint::solid({1, 1, 1, 0.5f}), Blend::Atop);
  // Dorsum highlight running down to the toes.
  Path top;
  top.moveTo(372, 246);
  top.cubicTo(320, 274, 250, 314, 200, 340);
  top.cubicTo(160, 358, 120, 374, 96, 394);
  c.fill(blur(c.mask(strokeOutline(top, 7)), 7, kSize, kSize), Paint::solid({1, 1, 1, 0.4f}), Blend::Atop);
  // Big toe nail and a toe crease, seen through open toes.
  Path nail;
  nail.moveTo(58, 408);
  nail.cubicTo(60, 400, 70, 396, 78, 398);
  nail.cubicTo(80, 404, 74, 410, 64, 412);
  nail.close();
  c.fill(c.mask(nail), Paint::linear({60, 398}, {72, 412}, hex(0xff9db8), hex(0xf27598)));
  Path crease;
  crease.moveTo(96, 398);
  crease.quadTo(100, 410, 96, 424);
  c.fill(c.mask(strokeOutline(crease, 1.6f)), Paint::solid(withAlpha(skinShade, 0.7f)));
  // Outline for a clean read over any shoe color.
  c.fill(intersect(c.mask(strokeOutline(footOutline(), 2.2f)), c.mask(aboveSolePath())),
         Paint::solid(hex(0xb8785e, 0.9f)));
  // The leg fades out towards the top of the frame.
  Path fade;
  fade.rect(0, 0, kSize, 130);
  // The gradient's alpha serves as an eraser: full at y = 10, about half at y = 70, none at y =
  // 130. It runs last so that shading and outline fade with the skin.
  Canvas keep(kSize, kSize);
  keep.fill(c.mask(fade), vgrad(10, 130, {0, 0, 0, 1}, {0, 0, 0, 0}));
  c.fill(keep.alpha(), Paint::solid({0, 0, 0, 1}), Blend::Erase);
  return c;
}

}  // namespace vl::art2d::shoe
