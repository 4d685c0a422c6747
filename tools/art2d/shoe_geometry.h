// The one frame every layer of the 2D designer's shoe is drawn in.
//
// All shoe layers (uppers, heels, the sole, patterns, masks, the foot) are
// 512 x 512 pictures with the same origin: stacked at the same position they
// make one shoe. Side view, toe to the left, ground at y = kGround. The sole
// runs from the toe (x ~60) to the heel seat (x ~470), whose underside is at
// y ~300..312; every heel hangs from there, every upper sits on the sole's
// top line and tucks under it.
#pragma once

#include <vector>

#include "art.h"

namespace vl::art2d::shoe {

constexpr int kSize = 512;
constexpr float kGround = 440;

// Polyline helpers for inset lines (stitching) along any curve.
std::vector<Vec2> points(const Path& p, size_t contour = 0);
std::vector<Vec2> offsetLine(const std::vector<Vec2>& pts, float d);
Path openPath(const std::vector<Vec2>& pts);

// The sole as a closed shape, and the region above its top line (where the
// foot may be); both in the shared frame.
Path solePath();
Path aboveSolePath();
// The underside line of the upper (back to toe), hidden under the sole.
void appendUpperBottom(Path& p);
// Only the front part of that line, from x = xStart forwards to the toe.
void appendUpperBottomFrom(Path& p, float xStart);
// The upper's toe front, from the sole up to the toe-box top (kToeTop).
void appendToeFront(Path& p);
inline constexpr Vec2 kToeTop{100, 371};
inline constexpr Vec2 kBackBottom{471, 301};
// Back edge from a point on the heel counter down to kBackBottom.
void appendBackEdge(Path& p, Vec2 backTop);

// The foot in the shoe (skin tones, not tinted), clipped to above the sole.
Canvas drawFoot();
Path footOutline();

}  // namespace vl::art2d::shoe
