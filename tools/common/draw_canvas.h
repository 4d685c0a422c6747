// Vector drawing for the content generators: paths, paints and a float canvas.
//
// What it does: builds shapes as paths (lines, quadratic and cubic Béziers,
// circles, ellipses, rounded rectangles, polygons, stars), turns them into
// anti-aliased coverage masks, and paints those masks onto an RGBA canvas with
// solid colors or linear/radial gradients under a few blend modes. Masks can
// be blurred (soft shadows, glows), combined (clip, cut out) and moved.
//
// Rules of use:
// - Coordinates are pixels, y grows downwards, pixel (x, y) covers the square
//   [x, x+1) x [y, y+1). A path carries an affine transform that applies to
//   every point added after it is set, so one drawing routine can be placed
//   and scaled freely.
// - Coverage is exact in x and sampled on 16 sub-scanlines in y, so edges are
//   smooth at any angle and thin shapes keep their weight.
// - Colors are straight (not premultiplied) sRGB in 0..1; the canvas stores
//   premultiplied values internally. Gradients interpolate in sRGB, as design
//   tools do.
// - Everything is deterministic: the same calls give the same bytes.
// - Depends on nothing but the standard library.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vl::draw {

struct Vec2 {
  float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
Vec2 lerp(Vec2 a, Vec2 b, float t);

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
};
// 0xRRGGBB with an alpha.
Color hex(uint32_t rgb, float alpha = 1.0f);
Color mix(Color a, Color b, float t);
Color withAlpha(Color c, float alpha);
Color lighten(Color c, float amount);  // towards white
Color darken(Color c, float amount);   // towards black
Color shiftHue(Color c, float degrees);

struct Affine {
  float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;  // x' = a x + c y + e, y' = b x + d y + f
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  float scaleFactor() const;  // geometric mean of the axis scales
  Affine inverse() const;
  static Affine translate(float x, float y);
  static Affine scale(float sx, float sy);
  static Affine scale(float s) { return scale(s, s); }
  static Affine rotate(float radians);
  static Affine rotateAround(float radians, Vec2 centre);
};
// (p * q) applies q first, then p.
Affine operator*(const Affine& p, const Affine& q);

struct Contour {
  std::vector<Vec2> points;  // already transformed and flattened
  bool closed = false;
};

class Path {
 public:
  Path() = default;
  explicit Path(const Affine& t) : transform_(t) {}

  void setTransform(const Affine& t) { transform_ = t; }
  const Affine& transform() const { return transform_; }

  Path& moveTo(float x, float y);
  Path& lineTo(float x, float y);
  Path& quadTo(float cx, float cy, float x, float y);
  Path& cubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
  Path& close();
  Path& moveTo(Vec2 p) { return moveTo(p.x, p.y); }
  Path& lineTo(Vec2 p) { return lineTo(p.x, p.y); }
  Path& quadTo(Vec2 c, Vec2 p) { return quadTo(c.x, c.y, p.x, p.y); }
  Path& cubicTo(Vec2 c1, Vec2 c2, Vec2 p) { return cubicTo(c1.x, c1.y, c2.x, c2.y, p.x, p.y); }

  // Closed shapes; each starts its own contour.
  Path& rect(float x, float y, float w, float h);
  Path& roundRect(float x, float y, float w, float h, float r);
  Path& circle(float cx, float cy, float r);
  Path& ellipse(float cx, float cy, float rx, float ry);
  Path& polygon(std::span<const Vec2> pts);
  Path& star(float cx, float cy, float outer, float inner, int points, float rotation = 0);
  Path& roundStar(float cx, float cy, float outer, float inner, int points, float roundness,
                  float rotation = 0);
  Path& heart(float cx, float cy, float size);  // size: overall width
  // Open arc from angle a0 to a1 (radians, clockwise on screen for a1 > a0).
  Path& arc(float cx, float cy, float rx, float ry, float a0, float a1, bool startNew = true);
  // Smooth closed curve through points (Catmull-Rom turned into Béziers).
  Path& smoothClosed(std::span<const Vec2> pts, float tension = 1.0f);
  Path& smoothOpen(std::span<const Vec2> pts, float tension = 1.0f);

  // Adds other's contours as they are (already transformed); ends the current contour.
  Path& append(const Path& other);
  // Moves every point already in the path.
  Path& applyToPoints(const Affine& t);

  const std::vector<Contour>& contours() const { return contours_; }
  bool empty() const;
  Vec2 current() const { return currentUser_; }

 private:
  void addPoint(Vec2 devicePoint);
  Contour& open();
  Affine transform_;
  std::vector<Contour> contours_;
  Vec2 currentUser_;
  Vec2 startUser_;
  bool detached_ = false;
};

// A copy of a path with every (already placed) point moved by t.
Path transformed(const Path& p, const Affine& t);

enum class Cap { Butt, Round };

// Outline of a path as fillable area: each segment a quad, round joins, and
// the chosen caps on open contours. Closed contours are outlined all round.
Path strokeOutline(const Path& path, float width, Cap cap = Cap::Round);
// Dashed version of an open or closed path (dash and gap lengths in pixels).
Path dashed(const Path& path, float dash, float gap, float phase = 0);

enum class FillRule { NonZero, EvenOdd };

// Coverage in 0..1 over a rectangle of the canvas; zero outside it.
struct Mask {
  int x0 = 0, y0 = 0, w = 0, h = 0;
  std::vector<float> a;
  float at(int x, int y) const {
    x -= x0;
    y -= y0;
    if (x < 0 || y < 0 || x >= w || y >= h) return 0.0f;
    return a[static_cast<size_t>(y) * w + x];
  }
  bool empty() const { return w <= 0 || h <= 0; }
};

Mask rasterize(const Path& path, int canvasW, int canvasH, FillRule rule = FillRule::NonZero);
Mask blur(const Mask& m, float radius, int canvasW, int canvasH);  // ~Gaussian, sigma ~ radius/2
Mask offset(const Mask& m, int dx, int dy);
Mask intersect(const Mask& a, const Mask& b);
Mask unite(const Mask& a, const Mask& b);
Mask subtract(const Mask& a, const Mask& b);
Mask scaled(const Mask& m, float factor);  // coverage times factor
// Grows (radius > 0) or shrinks the covered area, by a blurred threshold.
Mask dilate(const Mask& m, float radius, int canvasW, int canvasH);

struct Stop {
  float t;
  Color c;
};

struct Paint {
  enum class Kind { Solid, Linear, Radial };
  Kind kind = Kind::Solid;
  Color color;
  Vec2 p0, p1;          // linear: from p0 (t 0) to p1 (t 1); radial: centre p0
  float rx = 1, ry = 1;  // radial radii
  std::vector<Stop> stops;

  static Paint solid(Color c);
  static Paint linear(Vec2 from, Vec2 to, std::vector<Stop> stops);
  static Paint linear(Vec2 from, Vec2 to, Color c0, Color c1);
  static Paint radial(Vec2 centre, float r, std::vector<Stop> stops);
  static Paint radial(Vec2 centre, float rx, float ry, std::vector<Stop> stops);
  Color at(float x, float y) const;
};

enum class Blend {
  Over,      // normal painting
  Atop,      // paint only where the canvas already has content, keep its alpha
  Erase,     // remove content by the coverage
  Multiply,  // darken what is there (atop)
  Screen,    // lighten what is there (atop)
};

class Canvas {
 public:
  Canvas() = default;
  Canvas(int w, int h);

  int width() const { return w_; }
  int height() const { return h_; }
  bool valid() const { return w_ > 0 && h_ > 0; }

  void clear(Color c = {0, 0, 0, 0});
  void fill(const Path& path, const Paint& paint, Blend blend = Blend::Over, float opacity = 1,
            FillRule rule = FillRule::NonZero);
  void fill(const Path& path, Color c, Blend blend = Blend::Over) { fill(path, Paint::solid(c), blend); }
  void fill(const Mask& mask, const Paint& paint, Blend blend = Blend::Over, float opacity = 1);
  void stroke(const Path& path, float width, const Paint& paint, Cap cap = Cap::Round,
              Blend blend = Blend::Over);
  void stroke(const Path& path, float width, Color c, Cap cap = Cap::Round) {
    stroke(path, width, Paint::solid(c), cap);
  }
  // Composite another canvas of any size with its top-left at (dx, dy).
  void draw(const Canvas& src, int dx = 0, int dy = 0, float opacity = 1, Blend blend = Blend::Over);
  // Soft shadow of a shape, painted under whatever comes next.
  void shadow(const Mask& shape, Color c, int dx, int dy, float blurRadius);
  // Keep content only where the mask covers it.
  void clipTo(const Mask& m);
  Mask alpha() const;
  Mask mask(const Path& p, FillRule rule = FillRule::NonZero) const {
    return rasterize(p, w_, h_, rule);
  }

  // Straight-alpha pixel access for output and tests.
  Color pixel(int x, int y) const;
  std::vector<uint8_t> rgba8() const;
  // Premultiplied storage.
  const std::vector<float>& data() const { return px_; }
  std::vector<float>& data() { return px_; }

 private:
  int w_ = 0, h_ = 0;
  std::vector<float> px_;  // premultiplied RGBA
};

// Area-averaged resize (downscaling keeps edges clean).
Canvas resized(const Canvas& src, int w, int h);
// A copy of part of a canvas.
Canvas cropped(const Canvas& src, int x, int y, int w, int h);
// Mirror left-right.
Canvas mirrored(const Canvas& src);

constexpr float kPi = 3.14159265358979f;

}  // namespace vl::draw
