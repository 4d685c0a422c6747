#pragma once
// TrueType text: glyph atlases baked with stb_truetype, and layout of UTF-8
// strings into glyph quads inside a box.
//
// Fonts
//   `Font::load(path, pixelSize)` reads a .ttf/.otf file and bakes its
//   glyphs at that pixel size into one alpha atlas: printable ASCII, the
//   Latin-1 supplement (accents, ß, ¿, ...) and the usual typographic extras
//   (curly quotes, dashes, ellipsis, bullet, euro). Characters outside those
//   draw as '?'. A FontLibrary keeps one baked Font per (file, pixel size),
//   which is what text components should use. The game's fonts are the
//   Debian ones (Comfortaa, Quicksand), also copied to resources/fonts/.
//
// Layout
//   Units are the caller's (canvas units for UI, metres for 3D text):
//   `fontSize` is the height of the em square in those units, and the atlas
//   is scaled to it, so bake near the on-screen pixel size for crisp text.
//   The box is centred on the origin, +Y up (x from -width/2 to width/2).
//   Lines wrap at spaces when a word would cross the box's right edge (a
//   word longer than a line breaks between letters); '\n' always breaks.
//   Text that does not fit vertically still lays out, overflowing the box as
//   alignment dictates. A box width of 0 means no wrapping.
//   Layout costs a little per character: do it when the text or box
//   changes and draw the resulting TextLayout every frame (renderer.h).
//
// Errors: a missing or broken font file gives an invalid Font and a
// "[Font] ..." warning; layout with an invalid Font gives an empty layout.
//
// Baking and layout need no GL context; texture() uploads the atlas on first
// use and so needs one (frame thread).
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/gfx/texture.h"

namespace vl::gfx {

struct Glyph {
  uint32_t codepoint = 0;
  // Box relative to the pen on the baseline, in atlas pixels, +Y up.
  glm::vec2 min{0}, max{0};
  // Atlas coordinates (top-left origin, as every texture).
  glm::vec2 uvMin{0}, uvMax{0};
  float advance = 0;  // atlas pixels
};

class Font {
 public:
  static Font load(const std::string& path, float pixelSize);
  static Font loadFromBytes(std::vector<uint8_t> bytes, float pixelSize,
                            std::string_view what = "font");

  Font();
  Font(Font&&) noexcept;
  Font& operator=(Font&&) noexcept;
  ~Font();

  void unload();
  bool isValid() const;

  float pixelSize() const { return pixelSize_; }
  // Baked metrics in atlas pixels: ascent above the baseline (positive),
  // descent below it (negative), and the distance between baselines.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }

  // The glyph for a character, or '?' when the atlas lacks it.
  const Glyph& glyph(uint32_t codepoint) const;
  bool hasGlyph(uint32_t codepoint) const;
  // Extra advance between two characters, atlas pixels (usually <= 0).
  float kerning(uint32_t left, uint32_t right) const;

  // One byte a pixel, rows top-down. The pixels are there until the texture
  // is made from them (empty after that); the sizes stay.
  int atlasWidth() const { return atlasWidth_; }
  int atlasHeight() const { return atlasHeight_; }
  std::span<const uint8_t> atlas() const { return atlas_; }
  // The atlas on the GPU (uploaded on the first call, which frees the pixels).
  const Texture& texture() const;
  // The font file the glyphs come from. Sizes loaded from one path share
  // one copy of it while any of them lives.
  std::span<const uint8_t> fileBytes() const;

 private:
  static Font loadFromShared(std::shared_ptr<const std::vector<uint8_t>> bytes, float pixelSize,
                             std::string_view what);
  struct Face;
  std::unique_ptr<Face> face_;
  float pixelSize_ = 0;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  int atlasWidth_ = 0, atlasHeight_ = 0;
  mutable std::vector<uint8_t> atlas_;  // freed by texture() once uploaded
  std::vector<Glyph> glyphs_;  // sorted by codepoint
  mutable Texture texture_;
};

// One baked Font per (path, pixel size). Failed loads are remembered too,
// so a missing file warns once. Fonts stay put while the library lives.
class FontLibrary {
 public:
  // Pixel sizes are rounded to whole pixels so near-equal sizes share.
  const Font* get(const std::string& path, float pixelSize);
  // Whether `get` would find that size baked already (or failed), not bake it.
  bool has(const std::string& path, float pixelSize) const;
  // The valid font of `path` baked at the size nearest `pixelSize`; nullptr
  // when no size of it is.
  const Font* nearest(const std::string& path, float pixelSize) const;
  // Takes a font baked elsewhere (on a worker); a size held already keeps
  // the font it has, so pointers handed out stay valid.
  const Font* insert(const std::string& path, float pixelSize, Font font);
  void clear();
  size_t size() const { return fonts_.size(); }

 private:
  std::map<std::pair<std::string, int>, std::unique_ptr<Font>> fonts_;
};

enum class HAlign { left, center, right };
enum class VAlign { top, middle, bottom };

struct TextLayoutOptions {
  float fontSize = 32;          // em height in layout units
  glm::vec2 boxSize{0, 0};      // 0 width: no wrapping; 0 height: a point
  HAlign hAlign = HAlign::left;
  VAlign vAlign = VAlign::top;
  bool wrap = true;
  float lineSpacing = 1.0f;     // multiplies the font's line height
};

struct GlyphQuad {
  glm::vec2 min, max;      // layout units, +Y up
  glm::vec2 uvMin, uvMax;  // atlas coordinates, uvMin at the quad's top-left
};

struct TextLayout {
  std::vector<GlyphQuad> quads;  // visible glyphs only (spaces make none)
  glm::vec2 min{0}, max{0};      // extent of the lines' boxes (advance x line height)
  int lineCount = 0;
  glm::vec2 size() const { return max - min; }
};

TextLayout layoutText(const Font& font, std::string_view utf8, const TextLayoutOptions& options);
// Width and height of the text at `fontSize`, wrapped at maxWidth (0: no wrap).
glm::vec2 measureText(const Font& font, std::string_view utf8, float fontSize,
                      float maxWidth = 0, float lineSpacing = 1.0f);

// Next code point of a UTF-8 string starting at `pos`, which it advances;
// malformed bytes give U+FFFD and skip one byte.
uint32_t nextCodepoint(std::string_view utf8, size_t& pos);

}  // namespace vl::gfx
