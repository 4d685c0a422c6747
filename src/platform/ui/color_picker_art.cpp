// The picker's pictures, drawn from signed distances so every edge is
// anti-aliased at the picture's own resolution.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/tasks.h"
#include "platform/ui/color_picker.h"
#include "platform/ui/color_picker_internal.h"

namespace vl::picker {
namespace {

constexpr float kPi = 3.14159265358979f;

struct Rgbaf {
  float r = 0, g = 0, b = 0, a = 0;
};

Rgbaf rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }
Rgbaf withAlpha(Rgbaf c, float a) { return {c.r, c.g, c.b, c.a * a}; }

// Straight-alpha "over"; a fully clear result keeps the colour of what was
// laid on it, so bilinear filtering at the edges fades to that colour and not
// to black.
Rgbaf over(Rgbaf dst, Rgbaf src) {
  const float a = src.a + dst.a * (1 - src.a);
  if (a <= 1e-6f) return {src.r, src.g, src.b, 0};
  const float ks = src.a / a, kd = dst.a * (1 - src.a) / a;
  return {src.r * ks + dst.r * kd, src.g * ks + dst.g * kd, src.b * ks + dst.b * kd, a};
}

float smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
// Coverage of a shape at a signed distance of `d` pixels (negative inside).
float cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }
// A blurred shape for shadows: 1 well inside, 0 `blur` outside.
float soft(float d, float blur) { return 1 - smoothstep(-blur, blur, d); }

float roundRect(Vec2 p, Vec2 half, float radius) {
  const Vec2 q = glm::abs(p) - half + Vec2(radius);
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
float annulus(Vec2 p, float inner, float outer) {
  return std::abs(glm::length(p) - (inner + outer) * 0.5f) - (outer - inner) * 0.5f;
}

gfx::Rgba8 toRgba8(Rgbaf c) {
  // Rounds half up, as lround does for these non-negative values, without a
  // library call per channel (a third of the art's cost).
  auto ch = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// Calls `f(p)` for every pixel centre, p in pixels from the picture's centre
// with +Y up, and stores what it returns. Every pixel depends only on its own
// position; `f` must only read what it captures.
template <class F>
gfx::Image paintImage(int w, int h, const F& f) {
  gfx::Image img = gfx::makeImage(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, toRgba8(f(Vec2(x + 0.5f - w * 0.5f, h * 0.5f - (y + 0.5f)))));
  return img;
}

// The big pictures (panel, ring) cost tens of milliseconds on one core, and
// the small ones together about one, which would land in the build of the
// first scene with a picker: all of them are painted on a worker and show
// from the frame they land in (picture.h). The picker waits hidden in both
// rooms and its art is there long before it opens.
template <class F>
PictureRef paintLater(int w, int h, const char* name, F f) {
  return drawPictureLater(name, [w, h, f] { return paintImage(w, h, f); });
}

// One picture per maker, drawn once for the run: a scene that builds a picker
// on every visit (the 3D studio) would otherwise redraw the art each time, a
// hitch of tens of milliseconds. Both painters make pictures whose GPU
// texture releasePictures() takes along with the context.
template <class Make>
PictureRef shared(PictureRef& slot, Make make) {
  if (!slot) slot = make();
  return slot;
}

const Rgbaf kInk = rgb(0.24f, 0.14f, 0.34f);
const Rgbaf kWhite = rgb(1, 1, 1);

}  // namespace

PictureRef panelPicture() {
  static PictureRef slot;
  return shared(slot, [] {
    constexpr float P = 320;  // pixels per picker width
    const int w = int(std::lround((1 + 2 * kMargin) * P));
    const int h = int(std::lround((kHeight + 2 * kMargin) * P));
    const Vec2 half(0.5f, kHeight * 0.5f);
    const Vec2 ring(0, kRingY), preview(0, kPreviewY);
    const Vec2 down(0, 0.012f);  // shadows fall a little below what casts them
    const Rgbaf top = rgb(1.0f, 0.985f, 0.965f), bottom = rgb(0.985f, 0.925f, 0.905f);
    const Rgbaf rim = rgb(0.95f, 0.70f, 0.84f);
    return paintLater(w, h, "picker/panel", [=](Vec2 px) {
      const Vec2 q = px / P;
      Rgbaf c = withAlpha(kInk, 0);
      c = over(c, withAlpha(kInk, 0.30f * soft(roundRect(q + down * 1.5f, half, kCorner), 0.04f)));
      const float body = roundRect(q, half, kCorner);
      c = over(c, withAlpha(rim, cover(body * P)));
      const float t = std::clamp(0.5f - q.y / (2 * half.y), 0.0f, 1.0f);
      const Rgbaf fill = rgb(top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                             top.b + (bottom.b - top.b) * t);
      c = over(c, withAlpha(fill, cover((body + 0.011f) * P)));
      // Shadows and white outlines of the ring, the square and the swatch frame.
      const Vec2 r = q - ring;
      const float ringD = annulus(r, kRingInner, kRingOuter);
      const float squareD = roundRect(r, Vec2(kSquareHalf), kSquareCorner);
      const float frameD = roundRect(q - preview, Vec2(kPreviewHalfW, kPreviewHalfH) + kPreviewFrame,
                                     kPreviewHalfH + kPreviewFrame);
      // Most of the panel is plain fill: the shadows reach 0.032 beyond these
      // shapes and the outlines less, and laying nothing on a visible pixel
      // leaves it exactly as it is, so such pixels are done here.
      if (c.a > 1e-6f && std::min({ringD, squareD, frameD}) > 0.04f) return c;
      const float shade = std::max({soft(annulus(r + down, kRingInner, kRingOuter) - 0.004f, 0.016f),
                                    soft(roundRect(r + down, Vec2(kSquareHalf), kSquareCorner) - 0.004f, 0.016f),
                                    soft(roundRect(q - preview + down, Vec2(kPreviewHalfW, kPreviewHalfH) + kPreviewFrame,
                                                   kPreviewHalfH + kPreviewFrame), 0.016f)});
      c = over(c, withAlpha(kInk, 0.22f * shade));
      const float outline = std::min({ringD - 0.009f, squareD - 0.009f, frameD});
      c = over(c, withAlpha(kWhite, cover(outline * P)));
      return c;
    });
  });
}

PictureRef ringPicture() {
  static PictureRef slot;
  return shared(slot, [] {
    constexpr int N = 512;
    const float outer = N * 0.5f / kRingPad, inner = outer * kRingInner / kRingOuter;
    return paintLater(N, N, "picker/ring", [=](Vec2 p) {
      const float r = glm::length(p);
      // Clear pixels keep the hue for filtering at the ring's edges; those
      // three pixels or more away never share a filter footprint with it.
      if (r > outer + 3 || r < inner - 3) return Rgbaf{};
      float turn = std::atan2(p.y, p.x) / (2 * kPi);
      if (turn < 0) turn += 1;
      const Color hue = colorFromHsv({turn, 1, 1});
      return rgb(hue.r, hue.g, hue.b, std::min(cover(r - outer), cover(inner - r)));
    });
  });
}

PictureRef squarePicture() {
  static PictureRef slot;
  return shared(slot, [] {
    constexpr int N = 128;
    const float radius = N * kSquareCorner / (2 * kSquareHalf);
    return paintLater(N, N, "picker/square", [=](Vec2 p) {
      return withAlpha(kWhite, cover(roundRect(p, Vec2(N * 0.5f), radius)));
    });
  });
}

namespace {
// A fade over the square's rounded shape: alpha runs along `axis` from 1 at
// the negative end to 0 at the positive end, hitting both exactly on the
// first and last texel so the square's corners show pure colours.
PictureRef fade(const char* name, Rgbaf color, Vec2 axis) {
  constexpr int N = 128;
  const float radius = N * kSquareCorner / (2 * kSquareHalf);
  return paintLater(N, N, name, [=](Vec2 p) {
    const float along = glm::dot(p, axis);  // -N/2 + 0.5 .. N/2 - 0.5 on texel centres
    const float t = std::clamp((along + N * 0.5f - 0.5f) / (N - 1), 0.0f, 1.0f);
    return withAlpha(color, (1 - t) * cover(roundRect(p, Vec2(N * 0.5f), radius)));
  });
}
}  // namespace

PictureRef whiteFadePicture() {
  static PictureRef slot;
  return shared(slot, [] { return fade("picker/white-fade", kWhite, {1, 0}); });
}

PictureRef blackFadePicture() {
  static PictureRef slot;
  return shared(slot, [] { return fade("picker/black-fade", rgb(0, 0, 0), {0, 1}); });
}

PictureRef pillPicture() {
  static PictureRef slot;
  return shared(slot, [] {
    constexpr int H = 48;
    const int w = int(std::lround(H * kPreviewHalfW / kPreviewHalfH));
    return paintLater(w, H, "picker/pill", [=](Vec2 p) {
      return withAlpha(kWhite, cover(roundRect(p, Vec2(w * 0.5f, H * 0.5f), H * 0.5f)));
    });
  });
}

PictureRef knobPicture() {
  static PictureRef slot;
  return shared(slot, [] {
    constexpr int N = 96;
    const float outer = N * 0.5f / kKnobPad, inner = outer * 0.68f;
    return paintLater(N, N, "picker/knob", [=](Vec2 p) {
      Rgbaf c = withAlpha(kInk, 0);
      c = over(c, withAlpha(kInk, 0.45f * soft(annulus(p + Vec2(0, 2.5f), inner, outer), 4.0f)));
      const float d = annulus(p, inner, outer);
      // A thin dark rim on both edges keeps the knob readable on white.
      c = over(c, withAlpha(kInk, 0.55f * cover(d - 1.2f)));
      c = over(c, withAlpha(kWhite, cover(d + 1.2f)));
      return c;
    });
  });
}

PictureRef starPicture() {
  static PictureRef slot;
  return shared(slot, [] {
    constexpr int N = 48;
    return paintLater(N, N, "picker/star", [=](Vec2 p) {
      const Vec2 q = glm::abs(p) / (N * 0.5f);
      // Astroid: a four-point star with concave sides.
      const float star = std::sqrt(q.x) + std::sqrt(q.y);
      const float body = 1 - smoothstep(0.82f, 1.0f, star);
      const float glow = 0.55f * std::exp(-glm::dot(q, q) * 14.0f);
      return withAlpha(kWhite, std::clamp(std::max(body, glow), 0.0f, 1.0f));
    });
  });
}

}  // namespace vl::picker
