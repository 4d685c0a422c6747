/*
 * Bakes TrueType fonts into one-channel glyph atlases and turns UTF-8 text into positioned quads.
 * Both load paths end in loadFromShared, which packs, draws and crops the atlas, then fills the
 * sorted glyph table that glyph() and hasGlyph() search. layoutText decodes the string, breaks it
 * into lines in atlas pixels and scales the result to the caller's units. Baking needs no GL
 * context, so a worker can bake a font and hand it to FontLibrary::insert; texture() uploads
 * later, on the thread that draws.
 */
#include "platform/gfx/font.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include <glm/common.hpp>

#include "platform/gfx/image.h"
#include "platform/os/log.h"

namespace vl::gfx {

namespace {
constexpr const char* kTag = "Font";

// Gives 95 ASCII, 96 Latin-1 and 12 typographic characters, 203 in all. The gap from 127 to 159
// holds control characters, which have nothing to draw.
std::vector<int> bakedCodepoints() {
  std::vector<int> cps;
  for (int c = 32; c <= 126; ++c) cps.push_back(c);
  for (int c = 160; c <= 255; ++c) cps.push_back(c);
  for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2022,
                0x2026, 0x20AC, 0x2122}) {
    cps.push_back(c);
  }
  return cps;
}

using FileBytes = std::shared_ptr<const std::vector<uint8_t>>;

// Every size of a font reads the same file: the sizes baked from one path
// share its bytes while any of them lives. Sizes are baked on workers.
FileBytes sharedFileBytes(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<const std::vector<uint8_t>>> files;
  // The lock is held through the file read, so two workers asking for the same path cause one read
  // and the second gets the first one's bytes.
  std::lock_guard lock(mutex);
  std::weak_ptr<const std::vector<uint8_t>>& held = files[path];
  if (FileBytes bytes = held.lock()) return bytes;
  std::vector<uint8_t> read = readFileBytes(path);
  // A failed read leaves an expired entry in the map, so the next call for that path tries the
  // file again.
  if (read.empty()) return nullptr;
  FileBytes bytes = std::make_shared<const std::vector<uint8_t>>(std::move(read));
  held = bytes;
  return bytes;
}
}  // namespace

// `info` points into `bytes`, so the two must live and go together. The face outlasts baking
// because kerning() still reads the font's tables.
struct Font::Face {
  FileBytes bytes;  // stb_truetype reads the file in place
  stbtt_fontinfo info{};
  float scale = 1;
};

// Defaulted here, not in the header, because unique_ptr can only destroy a Face where the type is
// complete.
Font::Font() = default;
Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;
Font::~Font() = default;

Font Font::load(const std::string& path, float pixelSize) {
  FileBytes bytes = sharedFileBytes(path);
  if (!bytes) {
    log::warn(kTag, "cannot read " + path);
    return {};
  }
  return loadFromShared(std::move(bytes), pixelSize, path);
}

Font Font::loadFromBytes(std::vector<uint8_t> bytes, float pixelSize, std::string_view what) {
  return loadFromShared(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), pixelSize, what);
}

// face_ is set only at the very end, so every early return hands back a font for which isValid()
// is false.
Font Font::loadFromShared(std::shared_ptr<const std::vector<uint8_t>> bytes, float pixelSize,
                          std::string_view what) {
  Font font;
  // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
  if (!(pixelSize >= 1 && pixelSize <= 512)) {
    log::warn(kTag, std::string(what) + ": pixel size out of range");
    return font;
  }
  auto face = std::make_unique<Face>();
  face->bytes = std::move(bytes);
  const std::vector<uint8_t>& file = *face->bytes;
  if (file.size() < 12) {
    log::warn(kTag, std::string(what) + ": not a TrueType font");
    return font;
  }
  const int offset = stbtt_GetFontOffsetForIndex(file.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&face->info, file.data(), offset)) {
    log::warn(kTag, std::string(what) + ": not a TrueType font");
    return font;
  }
  face->scale = stbtt_ScaleForMappingEmToPixels(&face->info, pixelSize);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);

  std::vector<int> wanted;
  for (int c : bakedCodepoints()) {
    // Glyph index 0 means the font lacks the character. The space is kept regardless, because
    // layout needs its advance and glyph() falls back to it for tabs.
    if (stbtt_FindGlyphIndex(&face->info, c) != 0 || c == ' ') wanted.push_back(c);
  }
  // Small sizes get horizontal oversampling: sharper at sub-pixel positions.
  const int oversample = pixelSize < 40 ? 2 : 1;
  const int padding = 2;
  // `packed`, `rects` and `wanted` run in parallel: entry i of each is the same character. The
  // glyph loop below relies on that, so sort only after it.
  std::vector<stbtt_packedchar> packed(wanted.size());
  std::vector<stbrp_rect> rects(wanted.size());
  // The side doubles from 256 up to 4096 until every glyph fits; past that the bake fails.
  int size = 256;
  bool ok = false;
  std::vector<uint8_t> pixels;
  // The glyphs are placed first and drawn only once they all fit: growing
  // the atlas after drawing would draw most of them two or three times.
  while (!ok && size <= 4096) {
    pixels.assign(size_t(size) * size_t(size), 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, pixels.data(), size, size, 0, padding, nullptr)) break;
    stbtt_PackSetOversampling(&pc, unsigned(oversample), 1);
    stbtt_pack_range range{};
    // STBTT_POINT_SIZE marks the size as the em height rather than ascent to descent, matching the
    // ScaleForMappingEmToPixels used for metrics and kerning. Mixing the two would set glyphs and
    // line spacing at different scales.
    range.font_size = STBTT_POINT_SIZE(pixelSize);
    range.array_of_unicode_codepoints = wanted.data();
    range.num_chars = int(wanted.size());
    range.chardata_for_range = packed.data();
    const int n = stbtt_PackFontRangesGatherRects(&pc, &face->info, &range, 1, rects.data());
    stbtt_PackFontRangesPackRects(&pc, rects.data(), n);
    ok = std::all_of(rects.begin(), rects.begin() + n, [](const stbrp_rect& r) { return r.was_packed != 0; });
    if (ok) ok = stbtt_PackFontRangesRenderIntoRects(&pc, &face->info, &range, 1, rects.data()) != 0;
    stbtt_PackEnd(&pc);
    if (!ok) size *= 2;
  }
  if (!ok) {
    log::warn(kTag, std::string(what) + ": glyphs do not fit an atlas");
    return font;
  }
  // The packer fills the atlas from the top: rows below the last glyph (and
  // its padding) hold nothing, and a half of the height at a time goes. A
  // power of two keeps every glyph's uv exact, so text samples the same
  // texels, and what lies below a glyph is still empty padding, not an edge.
  int height = size;
  int used = 0;
  // Example: in a 512-row atlas whose lowest rect ends at row 200, the height drops to 256 and
  // stays there, since 200 is more than 128.
  for (const stbrp_rect& r : rects) used = std::max(used, int(r.y) + int(r.h));
  while (height > 1 && used <= height / 2) height /= 2;
  pixels.resize(size_t(size) * size_t(height));
  pixels.shrink_to_fit();

  font.glyphs_.reserve(wanted.size());
  for (size_t i = 0; i < wanted.size(); ++i) {
    const stbtt_packedchar& p = packed[i];
    Glyph g;
    g.codepoint = uint32_t(wanted[i]);
    // stb measures y downwards from the baseline and Glyph upwards, so the signs flip and top and
    // bottom swap: yoff -20 and yoff2 5 become max.y 20 and min.y -5.
    g.min = {p.xoff, -p.yoff2};
    g.max = {p.xoff2, -p.yoff};
    // u divides by the width and v by the cropped height. With oversampling the uv box spans about
    // twice as many texels across as the glyph's width in pixels.
    g.uvMin = {float(p.x0) / float(size), float(p.y0) / float(height)};
    g.uvMax = {float(p.x1) / float(size), float(p.y1) / float(height)};
    g.advance = p.xadvance;
    font.glyphs_.push_back(g);
  }
  std::sort(font.glyphs_.begin(), font.glyphs_.end(),
            [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
  // glyph() answers with '?' for any character the atlas lacks, so a font without one is refused.
  if (!font.hasGlyph('?')) {
    log::warn(kTag, std::string(what) + ": font has no '?' glyph");
    return Font();
  }
  font.pixelSize_ = pixelSize;
  font.ascent_ = float(ascent) * face->scale;
  font.descent_ = float(descent) * face->scale;
  font.lineGap_ = float(gap) * face->scale;
  font.atlasWidth_ = size;
  font.atlasHeight_ = height;
  font.atlas_ = std::move(pixels);
  font.face_ = std::move(face);
  return font;
}

void Font::unload() { *this = Font(); }

bool Font::isValid() const { return face_ != nullptr && !glyphs_.empty(); }

std::span<const uint8_t> Font::fileBytes() const {
  if (!face_) return {};
  return *face_->bytes;
}

bool Font::hasGlyph(uint32_t codepoint) const {
  auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), codepoint,
                             [](const Glyph& g, uint32_t c) { return g.codepoint < c; });
  return it != glyphs_.end() && it->codepoint == codepoint;
}

const Glyph& Font::glyph(uint32_t codepoint) const {
  // Returned when even '?' is absent, as in an invalid font: an empty box with no advance.
  static const Glyph none{};
  auto find = [&](uint32_t c) -> const Glyph* {
    auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), c,
                               [](const Glyph& g, uint32_t v) { return g.codepoint < v; });
    return it != glyphs_.end() && it->codepoint == c ? &*it : nullptr;
  };
  if (const Glyph* g = find(codepoint)) return *g;
  // Tabs and no-break spaces read as spaces when the font lacks them.
  if (codepoint == 0xA0 || codepoint == '\t') {
    if (const Glyph* g = find(' ')) return *g;
  }
  if (const Glyph* g = find('?')) return *g;
  return none;
}

float Font::kerning(uint32_t left, uint32_t right) const {
  if (!face_) return 0;
  return float(stbtt_GetCodepointKernAdvance(&face_->info, int(left), int(right))) * face_->scale;
}

const Texture& Font::texture() const {
  if (!texture_.isValid() && !atlas_.empty()) {
    // If the upload fails the pixels stay, and the next call tries again.
    texture_ = Texture::loadAlpha(atlasWidth_, atlasHeight_, atlas_);
    // The GPU copy is the one drawn from; a second atlas of a megabyte or
    // more for every baked size would only sit in memory.
    if (texture_.isValid()) std::vector<uint8_t>().swap(atlas_);
  }
  return texture_;
}

const Font* FontLibrary::get(const std::string& path, float pixelSize) {
  // 31.6 and 32.2 both share the key 32; anything that rounds below 1 becomes 1.
  const int px = std::max(1, int(std::lround(pixelSize)));
  auto key = std::make_pair(path, px);
  auto it = fonts_.find(key);
  if (it == fonts_.end()) {
    it = fonts_.emplace(key, std::make_unique<Font>(Font::load(path, float(px)))).first;
  }
  return it->second->isValid() ? it->second.get() : nullptr;
}

bool FontLibrary::has(const std::string& path, float pixelSize) const {
  return fonts_.count({path, std::max(1, int(std::lround(pixelSize)))}) != 0;
}

const Font* FontLibrary::nearest(const std::string& path, float pixelSize) const {
  const Font* best = nullptr;
  float bestGap = 0;
  for (const auto& [key, font] : fonts_) {
    if (key.first != path || !font->isValid()) continue;
    const float gap = std::abs(float(key.second) - pixelSize);
    // Keys of one path come in rising size and the comparison is strict, so a tie goes to the
    // smaller bake: 25 between 20 and 30 picks 20.
    if (!best || gap < bestGap) best = font.get(), bestGap = gap;
  }
  return best;
}

const Font* FontLibrary::insert(const std::string& path, float pixelSize, Font font) {
  const int px = std::max(1, int(std::lround(pixelSize)));
  auto it = fonts_.try_emplace({path, px}, nullptr).first;
  if (!it->second) it->second = std::make_unique<Font>(std::move(font));
  return it->second->isValid() ? it->second.get() : nullptr;
}

// Destroys every font, so pointers from get(), nearest() and insert() must not be used afterwards.
void FontLibrary::clear() { fonts_.clear(); }

// `pos` must be below s.size(). Example: E2 82 AC starts with 2, becomes 0x82, then 0x20AC, the
// euro sign, and `pos` moves on by 3.
uint32_t nextCodepoint(std::string_view s, size_t& pos) {
  const auto byte = [&](size_t i) { return uint8_t(s[i]); };
  const uint8_t b0 = byte(pos);
  int extra = 0;
  uint32_t cp = 0;
  if (b0 < 0x80) {
    ++pos;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    ++pos;
    return 0xFFFD;
  }
  if (pos + size_t(extra) >= s.size()) {  // cut off in the middle of a character
    ++pos;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const uint8_t b = byte(pos + size_t(k));
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  static constexpr uint32_t smallest[4] = {0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms, surrogates and values past Unicode's end. C0 80 would decode to 0,
  // below the 0x80 a two-byte form must reach, so each of its bytes gives U+FFFD.
  if (cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return 0xFFFD;
  }
  pos += size_t(extra) + 1;
  return cp;
}

namespace {

struct Line {
  size_t begin, end;  // code point indices, end exclusive
};

bool isSpace(uint32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

class Measurer {
 public:
  explicit Measurer(const Font& f) : font_(f) {}
  float advance(uint32_t prev, uint32_t c) const {
    float a = font_.glyph(c).advance;
    if (prev) a += font_.kerning(prev, c);
    return a;
  }
  // Pen width of cps[begin, end) without trailing spaces, atlas pixels.
  float width(const std::vector<uint32_t>& cps, size_t begin, size_t end) const {
    while (end > begin && isSpace(cps[end - 1])) --end;
    float w = 0;
    uint32_t prev = 0;
    for (size_t i = begin; i < end; ++i) {
      w += advance(prev, cps[i]);
      prev = cps[i];
    }
    return w;
  }

 private:
  const Font& font_;
};

// Greedy breaking in atlas pixels. With letters 3 wide, a space 2 and maxWidth 12, "ab cd" reaches
// 11 after 'c'; 'd' would make 14, so the line ends at the space and 'c' is measured again as the
// start of the next.
std::vector<Line> breakLines(const Measurer& m, const std::vector<uint32_t>& cps, float maxWidth) {
  std::vector<Line> lines;
  size_t start = 0, i = 0;
  size_t lastSpace = SIZE_MAX;
  float x = 0;
  uint32_t prev = 0;
  while (i < cps.size()) {
    const uint32_t c = cps[i];
    if (c == '\n') {
      lines.push_back({start, i});
      start = ++i;
      x = 0;
      prev = 0;
      lastSpace = SIZE_MAX;
      continue;
    }
    const float adv = m.advance(prev, c);
    // Spaces may hang past the edge without causing a break. `i > start` puts at least one
    // character on each line, so a box narrower than a letter cannot loop forever.
    if (maxWidth > 0 && !isSpace(c) && x + adv > maxWidth && i > start) {
      if (lastSpace != SIZE_MAX && lastSpace >= start) {
        lines.push_back({start, lastSpace});
        start = lastSpace + 1;
      } else {
        lines.push_back({start, i});
        start = i;
      }
      lastSpace = SIZE_MAX;
      x = m.width(cps, start, i);
      prev = i > start ? cps[i - 1] : 0;
      if (i == start) x = 0;
      continue;  // place c again on the new line
    }
    if (isSpace(c)) lastSpace = i;
    x += adv;
    prev = c;
    ++i;
  }
  // Runs even for empty text, so there is at least one line and layoutText can subtract 1 from the
  // count.
  lines.push_back({start, cps.size()});
  return lines;
}

}  // namespace

TextLayout layoutText(const Font& font, std::string_view utf8, const TextLayoutOptions& o) {
  TextLayout out;
  if (!font.isValid() || o.fontSize <= 0) return out;
  std::vector<uint32_t> cps;
  cps.reserve(utf8.size());
  for (size_t pos = 0; pos < utf8.size();) {
    uint32_t c = nextCodepoint(utf8, pos);
    // Dropping '\r' makes a CRLF pair break the line once.
    if (c == '\r') continue;
    cps.push_back(c);
  }
  const float scale = o.fontSize / font.pixelSize();
  const Measurer m(font);
  // The box is converted to atlas pixels, where lines are broken: size 32 from a 64-pixel bake
  // gives scale 0.5, so a 200-wide box allows 400.
  const float maxWidth = o.wrap && o.boxSize.x > 0 ? o.boxSize.x / scale : 0;
  const std::vector<Line> lines = breakLines(m, cps, maxWidth);

  const float ascent = font.ascent() * scale;
  const float descent = font.descent() * scale;
  const float step = font.lineHeight() * scale * o.lineSpacing;
  // With ascent 24, descent -8, step 40 and three lines this is 32 + 80 = 112; centred, the top is
  // at 56 and the baselines at 32, -8 and -48.
  const float blockHeight = (ascent - descent) + step * float(lines.size() - 1);
  const float halfW = o.boxSize.x * 0.5f, halfH = o.boxSize.y * 0.5f;
  float top = halfH;
  if (o.vAlign == VAlign::middle) top = blockHeight * 0.5f;
  if (o.vAlign == VAlign::bottom) top = -halfH + blockHeight;

  out.lineCount = int(lines.size());
  out.min = glm::vec2(1e30f);
  out.max = glm::vec2(-1e30f);
  for (size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    // Trailing spaces do not count, so they cannot shift centred or right-aligned lines.
    const float width = m.width(cps, line.begin, line.end) * scale;
    float x = -halfW;
    if (o.hAlign == HAlign::center) x = -width * 0.5f;
    if (o.hAlign == HAlign::right) x = halfW - width;
    const float baseline = top - ascent - step * float(l);
    out.min = glm::min(out.min, glm::vec2(x, baseline + descent));
    out.max = glm::max(out.max, glm::vec2(x + width, baseline + ascent));
    uint32_t prev = 0;
    for (size_t i = line.begin; i < line.end; ++i) {
      const uint32_t c = cps[i];
      if (prev) x += font.kerning(prev, c) * scale;
      const Glyph& g = font.glyph(c);
      // Spaces and glyphs with an empty box make no quad, but the pen still moves on by their
      // advance.
      if (!isSpace(c) && g.max.x > g.min.x && g.max.y > g.min.y) {
        GlyphQuad q;
        q.min = {x + g.min.x * scale, baseline + g.min.y * scale};
        q.max = {x + g.max.x * scale, baseline + g.max.y * scale};
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        out.quads.push_back(q);
      }
      x += g.advance * scale;
      prev = c;
    }
  }
  return out;
}

glm::vec2 measureText(const Font& font, std::string_view utf8, float fontSize, float maxWidth,
                      float lineSpacing) {
  // Default left alignment starts all lines at the same x, so the extent's width is that of the
  // widest line.
  TextLayoutOptions o;
  o.fontSize = fontSize;
  o.boxSize = {maxWidth, 0};
  o.lineSpacing = lineSpacing;
  const TextLayout layout = layoutText(font, utf8, o);
  return layout.lineCount > 0 ? layout.size() : glm::vec2(0);
}

}  // namespace vl::gfx
