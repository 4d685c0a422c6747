/*
 * Loads TrueType faces with stb_truetype and turns one line of text into a filled path for the
 * canvas. Text is decoded to code points, and measuring and layout walk them with the same
 * advance, kerning and tracking steps, so a measured width matches the path when both get the same
 * size and tracking. Labels build on this: measure, shrink if needed, align, lay out, then paint
 * shadow, outline and fill in that order. An unloaded face gives zero metrics and an empty path
 * instead of an error.
 */
#include "common/draw_text.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace vl::draw {

// `info` keeps a pointer into `data`, so the two must live and die together. Holding them on the
// heap lets a Font move without disturbing that pointer.
struct Font::Impl {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

// These are defined here because destroying or replacing the unique_ptr needs the complete Impl.
Font::Font() = default;
Font::~Font() = default;
Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;

bool Font::load(const std::string& file) {
  // The old face is dropped first, so a failed load leaves the Font invalid and not on its
  // previous face.
  impl_.reset();
  std::ifstream f(file, std::ios::binary);
  if (!f) return false;
  auto impl = std::make_unique<Impl>();
  impl->data.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  if (impl->data.empty()) return false;
  if (!stbtt_InitFont(&impl->info, impl->data.data(), stbtt_GetFontOffsetForIndex(impl->data.data(), 0)))
    return false;
  impl_ = std::move(impl);
  return true;
}

bool Font::valid() const { return impl_ != nullptr; }

namespace {
// The lead byte gives the number of following bytes, and each of those adds six bits: C3 A9 gives
// 3 << 6 | 0x29 = 0xE9. The input is not validated; a sequence cut off at the end yields what was
// read so far.
std::vector<int> decodeUtf8(std::string_view s) {
  std::vector<int> out;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    int cp = c, extra = 0;
    if (c >= 0xf0) {
      cp = c & 0x07;
      extra = 3;
    } else if (c >= 0xe0) {
      cp = c & 0x0f;
      extra = 2;
    } else if (c >= 0xc0) {
      cp = c & 0x1f;
      extra = 1;
    }
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3f);
    out.push_back(cp);
  }
  return out;
}
}  // namespace

float Font::measure(std::string_view utf8, float size, float tracking) const {
  if (!impl_) return 0;
  float scale = stbtt_ScaleForPixelHeight(&impl_->info, size);
  std::vector<int> cps = decodeUtf8(utf8);
  float x = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, cps[i], &adv, &lsb);
    x += adv * scale;
    // Kerning and tracking belong between two glyphs, so none is added after the last one. Keep
    // this in step with layout.
    if (i + 1 < cps.size()) x += stbtt_GetCodepointKernAdvance(&impl_->info, cps[i], cps[i + 1]) * scale + tracking;
  }
  return x;
}

Path Font::layout(std::string_view utf8, float x, float baseline, float size, float tracking) const {
  Path path;
  if (!impl_) return path;
  float scale = stbtt_ScaleForPixelHeight(&impl_->info, size);
  std::vector<int> cps = decodeUtf8(utf8);
  float pen = x;
  for (size_t i = 0; i < cps.size(); ++i) {
    stbtt_vertex* v = nullptr;
    int n = stbtt_GetCodepointShape(&impl_->info, cps[i], &v);
    // Font units grow upwards and canvas y grows downwards, hence the minus: with baseline 100 and
    // scale 0.05, a font height of 700 lands at y = 65.
    auto P = [&](float fx, float fy) { return Vec2{pen + fx * scale, baseline - fy * scale}; };
    bool openContour = false;
    for (int k = 0; k < n; ++k) {
      const stbtt_vertex& q = v[k];
      switch (q.type) {
        case STBTT_vmove:
          // stb marks only the start of a contour, so the previous one is closed when the next
          // begins and the last one after the loop.
          if (openContour) path.close();
          path.moveTo(P(q.x, q.y));
          openContour = true;
          break;
        case STBTT_vline: path.lineTo(P(q.x, q.y)); break;
        case STBTT_vcurve: path.quadTo(P(q.cx, q.cy), P(q.x, q.y)); break;
        case STBTT_vcubic: path.cubicTo(P(q.cx, q.cy), P(q.cx1, q.cy1), P(q.x, q.y)); break;
        default: break;
      }
    }
    if (openContour) path.close();
    stbtt_FreeShape(&impl_->info, v);
    // The pen advances even for a glyph without an outline, such as a space.
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, cps[i], &adv, &lsb);
    pen += adv * scale;
    if (i + 1 < cps.size()) pen += stbtt_GetCodepointKernAdvance(&impl_->info, cps[i], cps[i + 1]) * scale + tracking;
  }
  return path;
}

float Font::ascent(float size) const {
  if (!impl_) return 0;
  int a = 0, d = 0, g = 0;
  stbtt_GetFontVMetrics(&impl_->info, &a, &d, &g);
  return a * stbtt_ScaleForPixelHeight(&impl_->info, size);
}

float Font::descent(float size) const {
  if (!impl_) return 0;
  int a = 0, d = 0, g = 0;
  stbtt_GetFontVMetrics(&impl_->info, &a, &d, &g);
  // stb reports the descent as a negative number for parts below the baseline; the sign is turned
  // to give a positive distance.
  return -d * stbtt_ScaleForPixelHeight(&impl_->info, size);
}

float Font::capHeight(float size) const {
  if (!impl_) return 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Without a box for 'H', the height is estimated as 0.7 of the ascent.
  if (!stbtt_GetCodepointBox(&impl_->info, 'H', &x0, &y0, &x1, &y1)) return ascent(size) * 0.7f;
  return y1 * stbtt_ScaleForPixelHeight(&impl_->info, size);
}

// Loaded on first use and shared afterwards. Load results are not checked here, so valid() tells
// whether a face is usable.
const Fonts& fonts() {
  static const Fonts f = [] {
    Fonts r;
    // The files the build found (cmake/fonts.cmake).
    r.heading.load(VORLANTO_FONT_HEADING);
    r.body.load(VORLANTO_FONT_BODY);
    return r;
  }();
  return f;
}

Path labelPath(std::string_view text, float x, float y, const LabelStyle& st, bool baseline) {
  const Font& font = st.font ? *st.font : fonts().heading;
  float size = st.size;
  float w = font.measure(text, size, st.tracking);
  // Shrinks only, never enlarges. Without tracking, a 200 wide label at size 40 with a limit of
  // 100 drops to size 20.
  if (st.maxWidth > 0 && w > st.maxWidth) {
    size *= st.maxWidth / w;
    w = font.measure(text, size, st.tracking);
  }
  float left = st.align == Align::Left ? x : st.align == Align::Centre ? x - w / 2 : x - w;
  // y grows downwards, so the baseline goes half a capital's height below the centre: y = 50 and a
  // cap height of 20 give 60.
  float base = baseline ? y : y + font.capHeight(size) / 2;
  return font.layout(text, left, base, size, st.tracking * size / st.size);
}

Path drawLabel(Canvas& c, std::string_view text, float x, float y, const LabelStyle& st, bool baseline) {
  Path p = labelPath(text, x, y, st, baseline);
  Mask body = c.mask(p);
  Mask outer = body;
  if (st.outline.a > 0 && st.outlineWidth > 0) outer = unite(body, c.mask(strokeOutline(p, st.outlineWidth * 2)));
  // The shadow is cast from the outlined silhouette and painted first. The outline then fills that
  // whole silhouette, and the body covers its inner part.
  if (st.shadow.a > 0) c.shadow(outer, st.shadow, st.shadowDx, st.shadowDy, st.shadowBlur);
  if (st.outline.a > 0 && st.outlineWidth > 0) c.fill(outer, Paint::solid(st.outline));
  c.fill(body, st.fill);
  return p;
}

}  // namespace vl::draw
