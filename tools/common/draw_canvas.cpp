/*
 * Draws filled and stroked vector shapes into an RGBA image held as floats. Curves are flattened
 * to points in transformed coordinates as they are added to a path, and strokes and dashes build
 * new paths from those points. A path is then rasterized into a coverage mask limited to its
 * bounding box; masks can be blurred, grown or combined before a canvas fills them with a paint.
 * Canvas pixels hold premultiplied colour while Color values are straight, so colours are
 * converted as they pass between the two.
 */
#include "common/draw_canvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include "common/portable_math.h"

namespace vl::draw {

Vec2 lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// ---------------------------------------------------------------- colors

Color hex(uint32_t rgb, float alpha) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

// Colours are straight and alpha mixes like any other channel, so halfway from opaque red to {0,
// 0, 0, 0} is a darker, half-transparent red. To fade without darkening, mix towards the same rgb
// with alpha 0.
Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color withAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }
Color lighten(Color c, float t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }
Color darken(Color c, float t) { return {c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a}; }

// Goes through hue, saturation and value, with h in sixths of a turn. Pure red shifted by 120
// degrees ends at h = 2 and takes case 2, which is green. A grey has s = 0, so p, q and t equal v
// and it stays unchanged.
Color shiftHue(Color c, float degrees) {
  float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  float d = mx - mn, h = 0, s = mx > 0 ? d / mx : 0, v = mx;
  if (d > 0) {
    if (mx == c.r) h = std::fmod((c.g - c.b) / d + 6.0f, 6.0f);
    else if (mx == c.g) h = (c.b - c.r) / d + 2.0f;
    else h = (c.r - c.g) / d + 4.0f;
  }
  // The four extra turns keep the sum positive for shifts down to -1440 degrees, as fmod keeps the
  // sign of its input.
  h = std::fmod(h * 60.0f + degrees + 360.0f * 4, 360.0f) / 60.0f;
  float f = h - std::floor(h), p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (static_cast<int>(h) % 6) {
    case 0: return {v, t, p, c.a};
    case 1: return {q, v, p, c.a};
    case 2: return {p, v, t, c.a};
    case 3: return {p, q, v, c.a};
    case 4: return {t, p, v, c.a};
    default: return {v, p, q, c.a};
  }
}

// ---------------------------------------------------------------- affine

float Affine::scaleFactor() const { return std::sqrt(std::fabs(a * d - b * c)); }

// The matrix maps (x, y) to (a x + c y + e, b x + d y + f). The new offset is the old one sent
// backwards through the already inverted a to d: scale 2 with offset 10 becomes scale 0.5 with
// offset -5.
Affine Affine::inverse() const {
  float det = a * d - b * c;
  assert(det != 0 && "a transform that flattens everything has no inverse");
  float id = 1.0f / det;
  Affine r;
  r.a = d * id;
  r.b = -b * id;
  r.c = -c * id;
  r.d = a * id;
  r.e = -(r.a * e + r.c * f);
  r.f = -(r.b * e + r.d * f);
  return r;
}

Affine Affine::translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
Affine Affine::scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
Affine Affine::rotate(float r) {
  float cs = pm::cos(r), sn = pm::sin(r);
  return {cs, sn, -sn, cs, 0, 0};
}
Affine Affine::rotateAround(float r, Vec2 c) {
  return translate(c.x, c.y) * rotate(r) * translate(-c.x, -c.y);
}

// p * q applies q first and then p, so rotateAround reads from right to left: move c to the
// origin, turn, move back.
Affine operator*(const Affine& p, const Affine& q) {
  Affine r;
  r.a = p.a * q.a + p.c * q.b;
  r.b = p.b * q.a + p.d * q.b;
  r.c = p.a * q.c + p.c * q.d;
  r.d = p.b * q.c + p.d * q.d;
  r.e = p.a * q.e + p.c * q.f + p.e;
  r.f = p.b * q.e + p.d * q.f + p.f;
  return r;
}

// ---------------------------------------------------------------- path

namespace {
constexpr float kFlatness = 0.06f;  // pixels of chord error allowed when flattening

float len(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
}  // namespace

// Makes sure there is a contour to extend. After close or append a new one starts at the current
// point, mapped with the transform in force now. Callers run this before they change currentUser_,
// or the new contour would start in the wrong place.
Contour& Path::open() {
  if (contours_.empty() || contours_.back().closed || detached_) {
    detached_ = false;
    contours_.push_back({});
    contours_.back().points.push_back(transform_.apply(currentUser_));
    startUser_ = currentUser_;
  }
  return contours_.back();
}

void Path::addPoint(Vec2 p) {
  Contour& c = open();
  if (!c.points.empty()) {
    Vec2 q = c.points.back();
    // A point within 1e-4 of the last kept one on both axes is dropped. Comparing with the kept
    // point means that tiny steps still add up to a new one.
    if (std::fabs(q.x - p.x) < 1e-4f && std::fabs(q.y - p.y) < 1e-4f) return;
  }
  c.points.push_back(p);
}

Path& Path::moveTo(float x, float y) {
  // An open contour with a single point is removed, so repeated moves leave no stray points, which
  // a round-capped stroke would show as dots.
  if (!contours_.empty() && !contours_.back().closed && contours_.back().points.size() <= 1)
    contours_.pop_back();
  contours_.push_back({});
  detached_ = false;
  currentUser_ = startUser_ = {x, y};
  contours_.back().points.push_back(transform_.apply(currentUser_));
  return *this;
}

Path& Path::lineTo(float x, float y) {
  open();
  currentUser_ = {x, y};
  addPoint(transform_.apply(currentUser_));
  return *this;
}

Path& Path::quadTo(float cx, float cy, float x, float y) {
  open();
  Vec2 p0 = transform_.apply(currentUser_), p1 = transform_.apply({cx, cy}), p2 = transform_.apply({x, y});
  // The gap between chord and curve is at most the second derivative, here 2 dd, over 8 n squared.
  // With a length of 20 pixels for dd, 40 / 0.48 is 83.3 and its root 9.1, so 10 pieces.
  // Transforming the points first makes the tolerance hold after scaling.
  Vec2 dd = p0 - p1 * 2 + p2;
  int n = static_cast<int>(std::ceil(std::sqrt(len(dd) * 2.0f / (8.0f * kFlatness))));
  n = std::clamp(n, 1, 400);
  for (int i = 1; i <= n; ++i) {
    float t = static_cast<float>(i) / n, u = 1 - t;
    addPoint({u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
  }
  currentUser_ = {x, y};
  return *this;
}

Path& Path::cubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
  open();
  Vec2 p0 = transform_.apply(currentUser_), p1 = transform_.apply({c1x, c1y});
  Vec2 p2 = transform_.apply({c2x, c2y}), p3 = transform_.apply({x, y});
  // A cubic's second derivative is at most 6 times the larger of these two differences, which
  // gives the same chord bound as in quadTo: 10 pixels lead to 60 / 0.48 = 125 and 12 pieces.
  float dd = std::max(len(p0 - p1 * 2 + p2), len(p1 - p2 * 2 + p3)) * 6.0f;
  int n = static_cast<int>(std::ceil(std::sqrt(dd / (8.0f * kFlatness))));
  n = std::clamp(n, 1, 500);
  for (int i = 1; i <= n; ++i) {
    float t = static_cast<float>(i) / n, u = 1 - t;
    float w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    addPoint({w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x, w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y});
  }
  currentUser_ = {x, y};
  return *this;
}

Path& Path::close() {
  if (!contours_.empty() && !contours_.back().closed) {
    Contour& c = contours_.back();
    if (c.points.size() > 1) {
      // A closed contour is stored without a repeated end point, because rasterize and
      // strokeOutline join the last point to the first themselves.
      Vec2 a = c.points.front(), b = c.points.back();
      if (std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f) c.points.pop_back();
    }
    c.closed = true;
    // The current point returns to the contour's start, so a following lineTo opens a new contour
    // from there.
    currentUser_ = startUser_;
  }
  return *this;
}

Path& Path::rect(float x, float y, float w, float h) {
  return moveTo(x, y).lineTo(x + w, y).lineTo(x + w, y + h).lineTo(x, y + h).close();
}

Path& Path::roundRect(float x, float y, float w, float h, float r) {
  // Limited to half the shorter side so that neighbouring corners cannot overlap: 20 by 10 with r
  // = 8 uses 5.
  r = std::min({r, w * 0.5f, h * 0.5f});
  if (r <= 0) return rect(x, y, w, h);
  const float k = 0.5523f * r;  // cubic approximation of a quarter circle
  moveTo(x + r, y);
  lineTo(x + w - r, y);
  cubicTo(x + w - r + k, y, x + w, y + r - k, x + w, y + r);
  lineTo(x + w, y + h - r);
  cubicTo(x + w, y + h - r + k, x + w - r + k, y + h, x + w - r, y + h);
  lineTo(x + r, y + h);
  cubicTo(x + r - k, y + h, x, y + h - r + k, x, y + h - r);
  lineTo(x, y + r);
  cubicTo(x, y + r - k, x + r - k, y, x + r, y);
  return close();
}

Path& Path::circle(float cx, float cy, float r) { return ellipse(cx, cy, r, r); }

Path& Path::ellipse(float cx, float cy, float rx, float ry) {
  const float kx = 0.5523f * rx, ky = 0.5523f * ry;
  moveTo(cx + rx, cy);
  cubicTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
  cubicTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
  cubicTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
  cubicTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
  return close();
}

Path& Path::polygon(std::span<const Vec2> pts) {
  if (pts.empty()) return *this;
  moveTo(pts[0]);
  for (size_t i = 1; i < pts.size(); ++i) lineTo(pts[i]);
  return close();
}

Path& Path::star(float cx, float cy, float outer, float inner, int points, float rotation) {
  std::vector<Vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    // Tips and notches alternate, and with rotation 0 the first tip points towards negative y.
    // Five points make ten vertices 36 degrees apart.
    float ang = rotation - kPi / 2 + kPi * i / points;
    float r = (i % 2 == 0) ? outer : inner;
    v.push_back({cx + r * pm::cos(ang), cy + r * pm::sin(ang)});
  }
  return polygon(v);
}

Path& Path::roundStar(float cx, float cy, float outer, float inner, int points, float roundness,
                      float rotation) {
  // Each tip and notch becomes a quadratic corner; roundness 0..1 is how much
  // of each edge the rounding eats.
  std::vector<Vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    float ang = rotation - kPi / 2 + kPi * i / points;
    float r = (i % 2 == 0) ? outer : inner;
    v.push_back({cx + r * pm::cos(ang), cy + r * pm::sin(ang)});
  }
  size_t n = v.size();
  // Halved because two corners share each edge: at roundness 1 both reach its middle and the
  // straight part between them vanishes.
  float t = std::clamp(roundness, 0.0f, 1.0f) * 0.5f;
  auto edgePoint = [&](size_t i, float f) { return lerp(v[i % n], v[(i + 1) % n], f); };
  moveTo(edgePoint(0, t));
  for (size_t i = 0; i < n; ++i) {
    lineTo(edgePoint(i, 1 - t));
    quadTo(v[(i + 1) % n], edgePoint(i + 1, t));
  }
  return close();
}

Path& Path::heart(float cx, float cy, float size) {
  float s = size / 2.0f;  // half width
  // Drawn in a unit box (-1..1) and scaled: two lobes meeting in a point.
  auto P = [&](float x, float y) { return Vec2{cx + x * s, cy + y * s}; };
  // The left side repeats the right side's points in reverse with x negated, so a change to one
  // half needs the same change in the other.
  moveTo(P(0, -0.45f));
  cubicTo(P(0.12f, -0.85f), P(0.55f, -1.0f), P(0.82f, -0.78f));
  cubicTo(P(1.12f, -0.52f), P(1.05f, -0.05f), P(0.75f, 0.25f));
  cubicTo(P(0.5f, 0.52f), P(0.15f, 0.78f), P(0, 0.95f));
  cubicTo(P(-0.15f, 0.78f), P(-0.5f, 0.52f), P(-0.75f, 0.25f));
  cubicTo(P(-1.05f, -0.05f), P(-1.12f, -0.52f), P(-0.82f, -0.78f));
  cubicTo(P(-0.55f, -1.0f), P(-0.12f, -0.85f), P(0, -0.45f));
  return close();
}

Path& Path::arc(float cx, float cy, float rx, float ry, float a0, float a1, bool startNew) {
  // A step covers at most a sixteenth of a half turn: a sweep of 1 radian gives 5.09, so 6 steps.
  // With startNew false a straight line joins the arc to the current point.
  int n = std::max(2, static_cast<int>(std::ceil(std::fabs(a1 - a0) / (kPi / 16))));
  for (int i = 0; i <= n; ++i) {
    float a = a0 + (a1 - a0) * i / n;
    Vec2 p{cx + rx * pm::cos(a), cy + ry * pm::sin(a)};
    if (i == 0 && startNew) moveTo(p);
    else if (i == 0) lineTo(p);
    else {
      // Subdivide each step with a quadratic through the true midpoint.
      float am = a0 + (a1 - a0) * (i - 0.5f) / n;
      float half = (a1 - a0) / n / 2;
      // The control point sits where the tangents at both ends of the step meet, 1 / cos(half)
      // radii from the centre, so neighbouring pieces join without a corner.
      float k = 1.0f / pm::cos(half);
      quadTo(cx + rx * k * pm::cos(am), cy + ry * k * pm::sin(am), p.x, p.y);
    }
  }
  return *this;
}

namespace {
// Runs a Catmull-Rom spline through the points, one cubic for each segment. The handles at a point
// are parallel to the line between its neighbours, so the direction is continuous there; tension 1
// is the usual curve and 0 gives straight lines.
void catmull(Path& p, std::span<const Vec2> pts, bool closed, float tension) {
  size_t n = pts.size();
  if (n < 2) return;
  // On a closed curve indices past the ends wrap round, with n added because % keeps the sign of
  // -1; on an open one the end point is repeated.
  auto at = [&](long i) {
    if (closed) return pts[static_cast<size_t>((i % static_cast<long>(n) + n) % n)];
    return pts[static_cast<size_t>(std::clamp<long>(i, 0, static_cast<long>(n) - 1))];
  };
  p.moveTo(pts[0]);
  size_t segs = closed ? n : n - 1;
  float k = tension / 6.0f;
  for (size_t i = 0; i < segs; ++i) {
    long li = static_cast<long>(i);
    Vec2 p0 = at(li - 1), p1 = at(li), p2 = at(li + 1), p3 = at(li + 2);
    p.cubicTo(p1 + (p2 - p0) * k, p2 - (p3 - p1) * k, p2);
  }
  if (closed) p.close();
}
}  // namespace

Path& Path::smoothClosed(std::span<const Vec2> pts, float tension) {
  catmull(*this, pts, true, tension);
  return *this;
}
Path& Path::smoothOpen(std::span<const Vec2> pts, float tension) {
  catmull(*this, pts, false, tension);
  return *this;
}

// The contours are copied as they stand: they are already flattened and transformed, and this
// path's own transform is not applied to them.
Path& Path::append(const Path& other) {
  for (const Contour& c : other.contours_) contours_.push_back(c);
  detached_ = true;  // a following lineTo starts afresh instead of extending other's contour
  return *this;
}

// Works on points that are already flattened, so enlarging also enlarges the facets: a scale of 10
// turns the 0.06 pixel tolerance into 0.6. The current point and the path's transform stay as they
// were.
Path& Path::applyToPoints(const Affine& t) {
  for (Contour& c : contours_)
    for (Vec2& v : c.points) v = t.apply(v);
  return *this;
}

Path transformed(const Path& p, const Affine& t) {
  Path out = p;
  out.applyToPoints(t);
  return out;
}

// A contour of one point counts as empty here, although strokeOutline draws a dot for it with
// round caps.
bool Path::empty() const {
  for (const Contour& c : contours_)
    if (c.points.size() >= 2) return false;
  return true;
}

// ---------------------------------------------------------------- stroke

namespace {
// The shoelace sum, with the last point joined to the first. (0,0), (1,0), (1,1), (0,1) gives +1
// and the reverse order -1.
float signedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2& u = p[i];
    const Vec2& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a * 0.5f;
}

// All pieces of a stroke get the same orientation, so with the non-zero rule
// overlapping pieces add up instead of cancelling: their union is the stroke.
void addPositive(Path& out, std::vector<Vec2> pts) {
  if (pts.size() < 3) return;
  if (signedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
  Path piece;
  piece.polygon(pts);
  out.append(piece);
}

void addDisc(Path& out, Vec2 c, float r) {
  // About one vertex for each 1.2 pixels of circumference: r = 5 gives 31.4 / 1.2, so 27.
  int n = std::clamp(static_cast<int>(std::ceil(2 * kPi * r / 1.2f)), 12, 96);
  std::vector<Vec2> pts;
  for (int i = 0; i < n; ++i) {
    float a = 2 * kPi * i / n;
    pts.push_back({c.x + r * pm::cos(a), c.y + r * pm::sin(a)});
  }
  addPositive(out, std::move(pts));
}

// Pie slice filling the gap between two segment ends at a join.
void addWedge(Path& out, Vec2 c, float r, float a0, float a1) {
  float d = a1 - a0;
  while (d > kPi) d -= 2 * kPi;
  while (d < -kPi) d += 2 * kPi;
  if (std::fabs(d) < 1e-3f) return;
  int n = std::max(1, static_cast<int>(std::ceil(std::fabs(d) * r / 1.2f)));
  std::vector<Vec2> pts{c};
  for (int i = 0; i <= n; ++i) {
    float a = a0 + d * i / n;
    pts.push_back({c.x + r * pm::cos(a), c.y + r * pm::sin(a)});
  }
  addPositive(out, std::move(pts));
}
}  // namespace

// Builds the stroke from overlapping pieces: a rectangle for each segment, wedges at the bends and
// discs at round ends. Fill the result with the non-zero rule, since even-odd would cut holes
// where pieces overlap. The width applies to the stored points, so the path's transform does not
// scale it.
Path strokeOutline(const Path& path, float width, Cap cap) {
  Path out;
  float hw = width * 0.5f;
  for (const Contour& c : path.contours()) {
    const std::vector<Vec2>& p = c.points;
    size_t n = p.size();
    if (n == 0) continue;
    if (n == 1) {
      if (cap == Cap::Round) addDisc(out, p[0], hw);
      continue;
    }
    size_t segs = c.closed ? n : n - 1;
    std::vector<float> angle(segs);
    for (size_t i = 0; i < segs; ++i) {
      Vec2 a = p[i], b = p[(i + 1) % n];
      Vec2 d = b - a;
      float l = len(d);
      if (l < 1e-6f) {
        // A zero-length segment has no direction, so it takes over the previous one's and the join
        // between them adds nothing.
        angle[i] = i > 0 ? angle[i - 1] : 0;
        continue;
      }
      Vec2 nrm{-d.y / l * hw, d.x / l * hw};
      // This is the angle of the normal, not of the segment, so the wedges start and end at the
      // rectangles' corners.
      angle[i] = pm::atan2(nrm.y, nrm.x);
      addPositive(out, {a + nrm, b + nrm, b - nrm, a - nrm});
    }
    // Joins: fill the wedge on both sides; the inner one falls inside the quads.
    size_t first = c.closed ? 0 : 1;
    for (size_t v = first; v < n; ++v) {
      if (!c.closed && v == n - 1) break;
      size_t sin = (v + segs - 1) % segs, sout = v % segs;
      float a0 = angle[sin], a1 = angle[sout];
      addWedge(out, p[v], hw, a0, a1);
      addWedge(out, p[v], hw, a0 + kPi, a1 + kPi);
    }
    if (!c.closed && cap == Cap::Round) {
      addDisc(out, p.front(), hw);
      addDisc(out, p.back(), hw);
    }
  }
  return out;
}

// Walks each contour by length, starting the pattern anew, and puts out each dash as an open
// contour of its own. A dash that spans the start of a closed contour therefore comes out as two
// pieces.
Path dashed(const Path& path, float dash, float gap, float phase) {
  Path out;
  for (const Contour& c : path.contours()) {
    std::vector<Vec2> p = c.points;
    if (c.closed && !p.empty()) p.push_back(p.front());
    float period = dash + gap;
    // With dash 6, gap 4 and phase 8 the walk begins inside the gap with 2 pixels of it left.
    float pos = std::fmod(phase, period);
    bool on = pos < dash;
    float left = on ? dash - pos : period - pos;
    std::vector<Vec2> cur;
    if (on && !p.empty()) cur.push_back(p[0]);
    for (size_t i = 0; i + 1 < p.size(); ++i) {
      Vec2 a = p[i], b = p[i + 1];
      float l = len(b - a), t = 0;
      while (l - t > left) {
        t += left;
        Vec2 q = lerp(a, b, t / l);
        if (on) {
          cur.push_back(q);
          Path piece;
          piece.moveTo(cur[0]);
          for (size_t k = 1; k < cur.size(); ++k) piece.lineTo(cur[k]);
          out.append(piece);
          cur.clear();
          left = gap;
        } else {
          cur.push_back(q);
          left = dash;
        }
        on = !on;
      }
      // The rest of the segment counts against the current dash or gap, which carries on round the
      // corner; b is kept so the dash follows the bend.
      left -= l - t;
      if (on) cur.push_back(b);
    }
    if (on && cur.size() >= 2) {
      Path piece;
      piece.moveTo(cur[0]);
      for (size_t k = 1; k < cur.size(); ++k) piece.lineTo(cur[k]);
      out.append(piece);
    }
  }
  return out;
}

// ---------------------------------------------------------------- raster

namespace {
// One side of an outline, stored so that y0 < y1; dir remembers which way it originally ran, for
// the winding count.
struct Edge {
  float x0, y0, x1, y1, dxdy;
  int dir;
};
}  // namespace

// Samples each pixel row along 16 horizontal lines and measures the covered width on each exactly.
// Open contours are filled as if closed. The mask spans the path's bounding box clipped to W by H,
// and stays empty when that leaves nothing.
Mask rasterize(const Path& path, int W, int H, FillRule rule) {
  Mask m;
  std::vector<Edge> edges;
  float minx = 1e30f, miny = 1e30f, maxx = -1e30f, maxy = -1e30f;
  for (const Contour& c : path.contours()) {
    size_t n = c.points.size();
    if (n < 2) continue;
    for (size_t i = 0; i < n; ++i) {
      Vec2 a = c.points[i], b = c.points[(i + 1) % n];
      minx = std::min(minx, a.x);
      maxx = std::max(maxx, a.x);
      miny = std::min(miny, a.y);
      maxy = std::max(maxy, a.y);
      // A horizontal edge cannot cross a sample line, and its slope would divide by zero. It has
      // already counted towards the bounds.
      if (a.y == b.y) continue;
      Edge e;
      e.dir = a.y < b.y ? 1 : -1;
      if (a.y > b.y) std::swap(a, b);
      e.x0 = a.x;
      e.y0 = a.y;
      e.x1 = b.x;
      e.y1 = b.y;
      e.dxdy = (b.x - a.x) / (b.y - a.y);
      edges.push_back(e);
    }
  }
  if (edges.empty()) return m;
  int bx0 = std::max(0, static_cast<int>(std::floor(minx)));
  int by0 = std::max(0, static_cast<int>(std::floor(miny)));
  int bx1 = std::min(W, static_cast<int>(std::ceil(maxx)) + 1);
  int by1 = std::min(H, static_cast<int>(std::ceil(maxy)) + 1);
  if (bx1 <= bx0 || by1 <= by0) return m;
  m.x0 = bx0;
  m.y0 = by0;
  m.w = bx1 - bx0;
  m.h = by1 - by0;
  m.a.assign(static_cast<size_t>(m.w) * m.h, 0.0f);

  // The order by starting y lets `next` go through the list once, adding edges as the sample lines
  // reach them.
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) {
    if (a.y0 != b.y0) return a.y0 < b.y0;
    return a.x0 < b.x0;
  });
  constexpr int S = 16;
  constexpr float wgt = 1.0f / S;
  std::vector<float> cover(m.w + 2), diff(m.w + 2);
  std::vector<const Edge*> active;
  std::vector<std::pair<float, int>> xs;
  size_t next = 0;
  const float fw = static_cast<float>(m.w);
  for (int row = by0; row < by1; ++row) {
    std::fill(cover.begin(), cover.end(), 0.0f);
    std::fill(diff.begin(), diff.end(), 0.0f);
    bool any = false;
    for (int s = 0; s < S; ++s) {
      float sy = row + (s + 0.5f) * wgt;
      while (next < edges.size() && edges[next].y0 <= sy) active.push_back(&edges[next++]);
      // An edge is live for y0 <= sy < y1. Leaving out y1 means that where one edge ends and the
      // next begins just one is counted, which keeps the winding right.
      active.erase(std::remove_if(active.begin(), active.end(), [&](const Edge* e) { return e->y1 <= sy; }),
                   active.end());
      if (active.empty()) continue;
      xs.clear();
      for (const Edge* e : active)
        if (e->y0 <= sy) xs.push_back({e->x0 + (sy - e->y0) * e->dxdy - bx0, e->dir});
      std::sort(xs.begin(), xs.end(),
                [](const auto& a, const auto& b) { return a.first < b.first; });
      int wind = 0;
      for (size_t i = 0; i + 1 < xs.size(); ++i) {
        wind += xs[i].second;
        bool inside = rule == FillRule::NonZero ? wind != 0 : (wind & 1) != 0;
        if (!inside) continue;
        // Clamped after the winding is added up, so edges beyond the left border still decide
        // whether the visible part is inside.
        float xa = std::clamp(xs[i].first, 0.0f, fw), xb = std::clamp(xs[i + 1].first, 0.0f, fw);
        if (xb <= xa) continue;
        any = true;
        int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
        if (ia == ib) {
          cover[ia] += (xb - xa) * wgt;
        } else {
          // A span from 1.25 to 3.5 adds 0.75 of a line to pixel 1 and 0.5 to pixel 3 directly,
          // while diff switches full cover on at 2 and off at 3. The running sum below fills in
          // the pixels between, so wide spans cost no more than short ones.
          cover[ia] += (ia + 1 - xa) * wgt;
          diff[ia + 1] += wgt;
          diff[ib] -= wgt;
          cover[ib] += (xb - ib) * wgt;
        }
      }
    }
    if (!any) continue;
    float run = 0;
    float* out = &m.a[static_cast<size_t>(row - by0) * m.w];
    for (int x = 0; x < m.w; ++x) {
      run += diff[x];
      out[x] = std::clamp(cover[x] + run, 0.0f, 1.0f);
    }
  }
  return m;
}

namespace {
Mask emptyLike() { return {}; }

Mask allocate(int x0, int y0, int x1, int y1) {
  Mask m;
  if (x1 <= x0 || y1 <= y0) return m;
  m.x0 = x0;
  m.y0 = y0;
  m.w = x1 - x0;
  m.h = y1 - y0;
  m.a.assign(static_cast<size_t>(m.w) * m.h, 0.0f);
  return m;
}

// Averages 2 r + 1 samples with a running sum, so the work for a pixel does not grow with r.
// Samples beyond the ends count as 0, so coverage fades towards the border of the buffer.
void boxPass(std::vector<float>& v, int w, int h, int r, bool horizontal) {
  std::vector<float> line(std::max(w, h)), out(std::max(w, h));
  int n = horizontal ? w : h, lines = horizontal ? h : w;
  float norm = 1.0f / (2 * r + 1);
  for (int l = 0; l < lines; ++l) {
    for (int i = 0; i < n; ++i) line[i] = horizontal ? v[static_cast<size_t>(l) * w + i] : v[static_cast<size_t>(i) * w + l];
    float acc = 0;
    for (int i = -r; i <= r; ++i) acc += (i >= 0 && i < n) ? line[i] : 0.0f;
    for (int i = 0; i < n; ++i) {
      out[i] = acc * norm;
      int add = i + r + 1, sub = i - r;
      // Moves the window on by one: with r = 1, going from i = 4 to 5 adds sample 6 and drops
      // sample 3.
      acc += (add < n ? line[add] : 0.0f) - (sub >= 0 ? line[sub] : 0.0f);
    }
    for (int i = 0; i < n; ++i) {
      if (horizontal) v[static_cast<size_t>(l) * w + i] = out[i];
      else v[static_cast<size_t>(i) * w + l] = out[i];
    }
  }
}
}  // namespace

Mask blur(const Mask& m, float radius, int W, int H) {
  if (m.empty()) return emptyLike();
  // Three box blurs in a row come close to a Gaussian. Each spreads coverage by r, so the box has
  // to grow by at least 3 r: radius 8 gives r = 4 and 13 more pixels on each side, as far as the
  // canvas allows.
  int r = std::max(1, static_cast<int>(std::lround(radius / 2.0f)));
  int grow = 3 * r + 1;
  Mask o = allocate(std::max(0, m.x0 - grow), std::max(0, m.y0 - grow), std::min(W, m.x0 + m.w + grow),
                    std::min(H, m.y0 + m.h + grow));
  for (int y = 0; y < o.h; ++y)
    for (int x = 0; x < o.w; ++x) o.a[static_cast<size_t>(y) * o.w + x] = m.at(x + o.x0, y + o.y0);
  for (int pass = 0; pass < 3; ++pass) {
    boxPass(o.a, o.w, o.h, r, true);
    boxPass(o.a, o.w, o.h, r, false);
  }
  return o;
}

// Shifts just the box. It may end up partly outside the canvas, which Canvas::fill clips.
Mask offset(const Mask& m, int dx, int dy) {
  Mask o = m;
  o.x0 += dx;
  o.y0 += dy;
  return o;
}

Mask intersect(const Mask& a, const Mask& b) {
  Mask o = allocate(std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x0 + a.w, b.x0 + b.w),
                    std::min(a.y0 + a.h, b.y0 + b.h));
  for (int y = 0; y < o.h; ++y)
    for (int x = 0; x < o.w; ++x)
      o.a[static_cast<size_t>(y) * o.w + x] = a.at(x + o.x0, y + o.y0) * b.at(x + o.x0, y + o.y0);
  return o;
}

Mask unite(const Mask& a, const Mask& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  Mask o = allocate(std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x0 + a.w, b.x0 + b.w),
                    std::max(a.y0 + a.h, b.y0 + b.h));
  for (int y = 0; y < o.h; ++y)
    for (int x = 0; x < o.w; ++x) {
      float p = a.at(x + o.x0, y + o.y0), q = b.at(x + o.x0, y + o.y0);
      // Two half-covered pixels give 0.75, and full coverage stays at 1 where a plain sum would
      // exceed it.
      o.a[static_cast<size_t>(y) * o.w + x] = p + q - p * q;
    }
  return o;
}

Mask subtract(const Mask& a, const Mask& b) {
  Mask o = a;
  for (int y = 0; y < o.h; ++y)
    for (int x = 0; x < o.w; ++x) o.a[static_cast<size_t>(y) * o.w + x] *= 1.0f - b.at(x + o.x0, y + o.y0);
  return o;
}

Mask scaled(const Mask& m, float f) {
  Mask o = m;
  for (float& v : o.a) v = std::clamp(v * f, 0.0f, 1.0f);
  return o;
}

Mask dilate(const Mask& m, float radius, int W, int H) {
  if (m.empty() || radius <= 0) return m;
  int R = static_cast<int>(std::ceil(radius + 1));
  Mask o = allocate(std::max(0, m.x0 - R), std::max(0, m.y0 - R), std::min(W, m.x0 + m.w + R),
                    std::min(H, m.y0 + m.h + R));
  struct Tap {
    int dx, dy;
    float w;
  };
  std::vector<Tap> taps;
  for (int dy = -R; dy <= R; ++dy)
    for (int dx = -R; dx <= R; ++dx) {
      float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
      // The weight falls off over one pixel at the rim to keep it smooth: for radius 2, a distance
      // of 1 has weight 1, 2 has 0.5 and 3 none.
      float w = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
      if (w > 0) taps.push_back({dx, dy, w});
    }
  for (int y = 0; y < o.h; ++y)
    for (int x = 0; x < o.w; ++x) {
      float best = 0;
      // The largest weighted neighbour wins. The number of taps grows with the square of the
      // radius, so stopping at full coverage saves much work inside solid shapes.
      for (const Tap& t : taps) {
        float v = m.at(x + o.x0 + t.dx, y + o.y0 + t.dy) * t.w;
        if (v > best) {
          best = v;
          if (best >= 1.0f) break;
        }
      }
      o.a[static_cast<size_t>(y) * o.w + x] = best;
    }
  return o;
}

// ---------------------------------------------------------------- paint

Paint Paint::solid(Color c) {
  Paint p;
  p.color = c;
  return p;
}

Paint Paint::linear(Vec2 from, Vec2 to, std::vector<Stop> stops) {
  Paint p;
  p.kind = Kind::Linear;
  p.p0 = from;
  p.p1 = to;
  p.stops = std::move(stops);
  return p;
}

Paint Paint::linear(Vec2 from, Vec2 to, Color c0, Color c1) { return linear(from, to, {{0, c0}, {1, c1}}); }

Paint Paint::radial(Vec2 centre, float r, std::vector<Stop> stops) { return radial(centre, r, r, std::move(stops)); }

Paint Paint::radial(Vec2 centre, float rx, float ry, std::vector<Stop> stops) {
  Paint p;
  p.kind = Kind::Radial;
  p.p0 = centre;
  p.rx = rx;
  p.ry = ry;
  p.stops = std::move(stops);
  return p;
}

// Stops must be in rising order of t; the first and last colours continue beyond their ends, and
// two stops at the same t make a hard edge. A gradient without stops gives a default Color.
Color Paint::at(float x, float y) const {
  if (kind == Kind::Solid || stops.empty()) return kind == Kind::Solid ? color : Color{};
  float t;
  if (kind == Kind::Linear) {
    Vec2 d = p1 - p0;
    float l2 = d.x * d.x + d.y * d.y;
    // Projects the point onto the line from p0 to p1, with 0 at p0 and 1 at p1. If the two
    // coincide t is 0, which avoids a division by zero.
    t = l2 > 0 ? ((x - p0.x) * d.x + (y - p0.y) * d.y) / l2 : 0;
  } else {
    float u = (x - p0.x) / rx, v = (y - p0.y) / ry;
    t = std::sqrt(u * u + v * v);
  }
  if (t <= stops.front().t) return stops.front().c;
  if (t >= stops.back().t) return stops.back().c;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].t) {
      float span = stops[i].t - stops[i - 1].t;
      // Between stops at 0.2 and 0.6, t = 0.3 gives f = 0.25.
      float f = span > 0 ? (t - stops[i - 1].t) / span : 1;
      return mix(stops[i - 1].c, stops[i].c, f);
    }
  }
  return stops.back().c;
}

// ---------------------------------------------------------------- canvas

Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0.0f) {}

void Canvas::clear(Color c) {
  for (size_t i = 0; i < px_.size(); i += 4) {
    px_[i] = c.r * c.a;
    px_[i + 1] = c.g * c.a;
    px_[i + 2] = c.b * c.a;
    px_[i + 3] = c.a;
  }
}

namespace {
// s is a straight colour, d points at four premultiplied floats, and coverage scales the source
// alpha. Atop, Multiply and Screen leave d[3] alone, so they recolour what is there and draw
// nothing on empty pixels.
inline void blendPixel(float* d, Color s, float cov, Blend blend) {
  float sa = s.a * cov;
  if (sa <= 0) return;
  switch (blend) {
    case Blend::Over:
      d[0] = s.r * sa + d[0] * (1 - sa);
      d[1] = s.g * sa + d[1] * (1 - sa);
      d[2] = s.b * sa + d[2] * (1 - sa);
      d[3] = sa + d[3] * (1 - sa);
      break;
    case Blend::Atop: {
      float da = d[3];
      d[0] = s.r * sa * da + d[0] * (1 - sa);
      d[1] = s.g * sa * da + d[1] * (1 - sa);
      d[2] = s.b * sa * da + d[2] * (1 - sa);
      break;
    }
    case Blend::Erase:
      // Alpha and colour shrink together to keep the pixel premultiplied; the source rgb plays no
      // part.
      for (int i = 0; i < 4; ++i) d[i] *= 1 - sa;
      break;
    case Blend::Multiply:
      // The factor lies between 1 and the source channel: sa = 0.5 and s.r = 0.4 give 0.7, and
      // white changes nothing.
      d[0] *= 1 - sa + sa * s.r;
      d[1] *= 1 - sa + sa * s.g;
      d[2] *= 1 - sa + sa * s.b;
      break;
    case Blend::Screen: {
      float da = d[3];
      if (da <= 0) break;
      // The screen formula needs straight colour, so alpha is divided out here and multiplied back
      // in below.
      float r = d[0] / da, g = d[1] / da, b = d[2] / da;
      d[0] = d[0] * (1 - sa) + sa * da * (s.r + r - s.r * r);
      d[1] = d[1] * (1 - sa) + sa * da * (s.g + g - s.g * g);
      d[2] = d[2] * (1 - sa) + sa * da * (s.b + b - s.b * b);
      break;
    }
  }
}
}  // namespace

void Canvas::fill(const Path& path, const Paint& paint, Blend blend, float opacity, FillRule rule) {
  fill(rasterize(path, w_, h_, rule), paint, blend, opacity);
}

// The mask's box is clipped to the canvas first. Gradients are sampled at pixel centres in canvas
// coordinates, so moving the mask does not move the gradient.
void Canvas::fill(const Mask& m, const Paint& paint, Blend blend, float opacity) {
  int x0 = std::max(0, m.x0), y0 = std::max(0, m.y0);
  int x1 = std::min(w_, m.x0 + m.w), y1 = std::min(h_, m.y0 + m.h);
  bool solid = paint.kind == Paint::Kind::Solid;
  for (int y = y0; y < y1; ++y) {
    const float* row = &m.a[static_cast<size_t>(y - m.y0) * m.w];
    float* d = &px_[(static_cast<size_t>(y) * w_ + x0) * 4];
    for (int x = x0; x < x1; ++x, d += 4) {
      float cov = row[x - m.x0] * opacity;
      if (cov <= 0) continue;
      Color c = solid ? paint.color : paint.at(x + 0.5f, y + 0.5f);
      blendPixel(d, c, cov, blend);
    }
  }
}

// The whole outline becomes one mask, so a translucent stroke does not get denser where it crosses
// itself.
void Canvas::stroke(const Path& path, float width, const Paint& paint, Cap cap, Blend blend) {
  fill(strokeOutline(path, width, cap), paint, blend);
}

void Canvas::draw(const Canvas& src, int dx, int dy, float opacity, Blend blend) {
  int x0 = std::max(0, dx), y0 = std::max(0, dy);
  int x1 = std::min(w_, dx + src.w_), y1 = std::min(h_, dy + src.h_);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const float* s = &src.px_[(static_cast<size_t>(y - dy) * src.w_ + (x - dx)) * 4];
      if (s[3] <= 0) continue;
      float* d = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
      // Source pixels are premultiplied and blendPixel expects straight colour; the test above
      // keeps this from dividing by zero.
      Color c{s[0] / s[3], s[1] / s[3], s[2] / s[3], s[3]};
      blendPixel(d, c, opacity, blend);
    }
}

// The shape itself is not left out of its shadow, so the shadow has to be drawn before the shape.
void Canvas::shadow(const Mask& shape, Color c, int dx, int dy, float blurRadius) {
  Mask m = offset(shape, dx, dy);
  if (blurRadius > 0) m = blur(m, blurRadius, w_, h_);
  fill(m, Paint::solid(c));
}

// Fades what has been drawn so far; later drawing is not clipped.
void Canvas::clipTo(const Mask& m) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      float k = m.at(x, y);
      float* d = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
      for (int i = 0; i < 4; ++i) d[i] *= k;
    }
}

Mask Canvas::alpha() const {
  Mask m = allocate(0, 0, w_, h_);
  for (size_t i = 0; i < m.a.size(); ++i) m.a[i] = px_[i * 4 + 3];
  return m;
}

// Returns straight colour. x and y are not checked and must lie inside the canvas.
Color Canvas::pixel(int x, int y) const {
  const float* s = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
  if (s[3] <= 0) return {0, 0, 0, 0};
  return {s[0] / s[3], s[1] / s[3], s[2] / s[3], s[3]};
}

std::vector<uint8_t> Canvas::rgba8() const {
  std::vector<uint8_t> out(px_.size());
  auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (size_t i = 0; i < px_.size(); i += 4) {
    float a = px_[i + 3];
    uint8_t qa = q(a);
    // An alpha such as 0.001 rounds to 0. These pixels are written as plain zeros, which also
    // keeps the divisions below away from zero alpha.
    if (qa == 0) {
      out[i] = out[i + 1] = out[i + 2] = out[i + 3] = 0;
      continue;
    }
    out[i] = q(px_[i] / a);
    out[i + 1] = q(px_[i + 1] / a);
    out[i + 2] = q(px_[i + 2] / a);
    out[i + 3] = qa;
  }
  return out;
}

namespace {
struct Tap1 {
  int src;
  float w;
};
// Lists the source pixels each output pixel draws on, with weights that add up to 1. Shrinking 3
// to 2 has scale 1.5, so output 0 takes source 0 with weight 0.667 and source 1 with 0.333.
std::vector<std::vector<Tap1>> areaWeights(int srcN, int dstN) {
  std::vector<std::vector<Tap1>> taps(dstN);
  float scale = static_cast<float>(srcN) / dstN;
  for (int i = 0; i < dstN; ++i) {
    float a = i * scale, b = (i + 1) * scale;
    if (scale < 1) {  // enlarging: linear interpolation between neighbours
      // Enlarging 2 to 4, output 1 lands at 0.25 and takes 0.75 of pixel 0 and 0.25 of pixel 1;
      // output 0 lands at -0.25 and both its taps clamp to pixel 0.
      float c = (i + 0.5f) * scale - 0.5f;
      int k = static_cast<int>(std::floor(c));
      float f = c - k;
      taps[i].push_back({std::clamp(k, 0, srcN - 1), 1 - f});
      taps[i].push_back({std::clamp(k + 1, 0, srcN - 1), f});
      continue;
    }
    for (int k = static_cast<int>(std::floor(a)); k < static_cast<int>(std::ceil(b)); ++k) {
      float w = std::min(b, static_cast<float>(k + 1)) - std::max(a, static_cast<float>(k));
      if (w > 0 && k < srcN) taps[i].push_back({k, w / scale});
    }
  }
  return taps;
}
}  // namespace

// Resizes along x into a temporary canvas and then along y, which takes fewer reads than one
// combined step when shrinking. The sums start from the zeros of a new canvas, and premultiplied
// values keep the colour of transparent pixels from bleeding in.
Canvas resized(const Canvas& src, int w, int h) {
  Canvas mid(w, src.height()), out(w, h);
  auto tx = areaWeights(src.width(), w), ty = areaWeights(src.height(), h);
  const auto& s = src.data();
  auto& m = mid.data();
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < w; ++x)
      for (const Tap1& t : tx[x])
        for (int c = 0; c < 4; ++c)
          m[(static_cast<size_t>(y) * w + x) * 4 + c] += s[(static_cast<size_t>(y) * src.width() + t.src) * 4 + c] * t.w;
  auto& o = out.data();
  for (int y = 0; y < h; ++y)
    for (const Tap1& t : ty[y])
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 4; ++c)
          o[(static_cast<size_t>(y) * w + x) * 4 + c] += m[(static_cast<size_t>(t.src) * w + x) * 4 + c] * t.w;
  return out;
}

// The area may reach beyond src; what lies outside it stays transparent.
Canvas cropped(const Canvas& src, int x, int y, int w, int h) {
  Canvas out(w, h);
  out.draw(src, -x, -y);
  return out;
}

// Flips left to right: at width 4, column 0 reads column 3.
Canvas mirrored(const Canvas& src) {
  Canvas out(src.width(), src.height());
  const auto& s = src.data();
  auto& o = out.data();
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x)
      for (int c = 0; c < 4; ++c)
        o[(static_cast<size_t>(y) * src.width() + x) * 4 + c] =
            s[(static_cast<size_t>(y) * src.width() + (src.width() - 1 - x)) * 4 + c];
  return out;
}

}  // namespace vl::draw
