// Text for drawn pictures: TrueType outlines turned into paths.
//
// What it does: loads a font file with stb_truetype and lays out one line of
// UTF-8 text as a Path (with kerning), so labels get the same anti-aliasing,
// gradients, outlines and shadows as every other shape. drawLabel is the
// common "game label" look: fill, optional outline and soft shadow, fitted to
// a width.
//
// Rules of use: fonts() returns the game's two faces, loaded once from the
// Debian font packages (Comfortaa for headings, Quicksand for small text); a
// missing file gives an invalid Font whose text is empty. Sizes are pixel
// heights from descender to ascender.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/draw_canvas.h"

namespace vl::draw {

class Font {
 public:
  Font();
  ~Font();
  Font(Font&&) noexcept;
  Font& operator=(Font&&) noexcept;

  bool load(const std::string& file);
  bool valid() const;

  // One line with its left end at x and its baseline at y.
  Path layout(std::string_view utf8, float x, float baseline, float size, float tracking = 0) const;
  float measure(std::string_view utf8, float size, float tracking = 0) const;
  float ascent(float size) const;   // above the baseline, positive
  float descent(float size) const;  // below the baseline, positive
  float capHeight(float size) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

struct Fonts {
  Font heading;  // Comfortaa Bold
  Font body;     // Quicksand Bold
};
const Fonts& fonts();

enum class Align { Left, Centre, Right };

struct LabelStyle {
  float size = 40;
  Paint fill = Paint::solid({1, 1, 1, 1});
  Color outline{0, 0, 0, 0};  // drawn when alpha > 0
  float outlineWidth = 0;
  Color shadow{0, 0, 0, 0};  // drawn when alpha > 0
  int shadowDx = 0, shadowDy = 3;
  float shadowBlur = 4;
  float maxWidth = 0;  // shrink to fit when > 0
  float tracking = 0;
  Align align = Align::Centre;
  const Font* font = nullptr;  // heading face when null
};

// Draws the text with its cap height centred on y (visually centred), or on
// the baseline y when `baseline` is set. Returns the laid-out text path.
Path drawLabel(Canvas& c, std::string_view text, float x, float y, const LabelStyle& style, bool baseline = false);

// A text path whose gradient can be set up from its box afterwards.
Path labelPath(std::string_view text, float x, float y, const LabelStyle& style, bool baseline = false);

}  // namespace vl::draw
