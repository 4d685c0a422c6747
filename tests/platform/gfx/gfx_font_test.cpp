#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/font.h"
#include "platform/os/log.h"

namespace vl::gfx {
namespace {

const char* const kComfortaa = VORLANTO_FONT_HEADING;
const char* const kQuicksand = VORLANTO_FONT_BODY_REGULAR;

// Baking is the slow part; every test of the suite shares one bake.
class GfxFont : public ::testing::Test {
 protected:
  static const Font& font() {
    static const Font f = Font::load(kComfortaa, 32);
    return f;
  }
};

// The box is centred on the origin, so a width of 120 allows x from -60 to 60, plus slack for
// rounding. Height is not checked, because the callers pass boxes of height 0.
bool inside(const TextLayout& l, glm::vec2 boxSize, float slack = 0.5f) {
  for (const GlyphQuad& q : l.quads) {
    if (q.min.x < -boxSize.x / 2 - slack || q.max.x > boxSize.x / 2 + slack) return false;
  }
  return true;
}

TEST_F(GfxFont, BakesLatin1AndFallsBackToQuestionMark) {
  ASSERT_TRUE(font().isValid());
  for (uint32_t c : {uint32_t('A'), uint32_t('z'), 0xE9u /* é */, 0xDFu /* ß */, 0xBFu /* ¿ */}) {
    EXPECT_TRUE(font().hasGlyph(c)) << c;
  }
  EXPECT_FALSE(font().hasGlyph(0x4E2D));  // a CJK character
  EXPECT_EQ(font().glyph(0x4E2D).codepoint, uint32_t('?'));
  EXPECT_GT(font().ascent(), 0);
  EXPECT_LT(font().descent(), 0);
  // The atlas actually holds ink.
  int ink = 0;
  // Each comparison adds 0 or 1, so this counts atlas bytes above half coverage.
  for (uint8_t a : font().atlas()) ink += a > 128;
  EXPECT_GT(ink, 1000);

  Font quicksand = Font::load(kQuicksand, 24);
  EXPECT_TRUE(quicksand.isValid());
}

// An atlas is as tall as its glyphs need, in halves of its width: a power
// of two (so glyph uvs stay exact), every glyph inside with empty rows
// below it, and at least one glyph reaching its lower half.
TEST(GfxFontAtlas, IsNoTallerThanItsGlyphsNeed) {
  for (float size : {14.0f, 32.0f, 72.0f}) {
    SCOPED_TRACE(size);
    Font f = Font::load(kQuicksand, size);
    ASSERT_TRUE(f.isValid());
    const int w = f.atlasWidth(), h = f.atlasHeight();
    EXPECT_EQ(h & (h - 1), 0) << h;
    EXPECT_LE(h, w);
    ASSERT_EQ(f.atlas().size(), std::size_t(w) * std::size_t(h));
    float lowest = 0;
    for (uint32_t c = 32; c < 256; ++c)
      if (f.hasGlyph(c)) lowest = std::max(lowest, f.glyph(c).uvMax.y);
    EXPECT_LT(lowest * float(h), float(h)) << "the last row is padding";
    // (A glyph's padding, a few rows, may be what reaches the lower half.)
    EXPECT_GT(lowest * float(h) + 4, float(h) / 2) << "half the height would have held every glyph";
    for (int x = 0; x < w; ++x) EXPECT_EQ(f.atlas()[std::size_t(h - 1) * std::size_t(w) + std::size_t(x)], 0);
  }
}

// Every size of one file reads a single copy of it, and a size baked later
// measures the same as one baked alone.
TEST_F(GfxFont, SizesOfOneFileShareItsBytes) {
  const Font small = Font::load(kComfortaa, 16);
  ASSERT_TRUE(small.isValid());
  ASSERT_FALSE(small.fileBytes().empty());
  EXPECT_EQ(small.fileBytes().data(), font().fileBytes().data());
  EXPECT_NE(Font::load(kQuicksand, 16).fileBytes().data(), small.fileBytes().data());
  std::vector<uint8_t> copy(small.fileBytes().begin(), small.fileBytes().end());
  const Font alone = Font::loadFromBytes(std::move(copy), 16);
  EXPECT_EQ(alone.lineHeight(), small.lineHeight());
  EXPECT_EQ(alone.glyph('W').advance, small.glyph('W').advance);
  EXPECT_EQ(alone.kerning('A', 'V'), small.kerning('A', 'V'));
}

TEST_F(GfxFont, AlignmentPlacesLinesInTheBox) {
  TextLayoutOptions o;
  o.fontSize = 20;
  o.boxSize = {300, 100};
  o.hAlign = HAlign::left;
  o.vAlign = VAlign::top;
  // A 300 x 100 box centred on the origin has its edges at x = -150 and 150 and y = -50 and 50.
  // Top is the positive side, which is why left/top text is checked by min.x and max.y.
  const TextLayout left = layoutText(font(), "Shoe", o);
  o.hAlign = HAlign::center;
  o.vAlign = VAlign::middle;
  const TextLayout center = layoutText(font(), "Shoe", o);
  o.hAlign = HAlign::right;
  o.vAlign = VAlign::bottom;
  const TextLayout right = layoutText(font(), "Shoe", o);
  ASSERT_EQ(left.quads.size(), 4u);

  EXPECT_NEAR(left.min.x, -150, 0.01);
  EXPECT_NEAR(left.max.y, 50, 0.01);
  EXPECT_NEAR((center.min.x + center.max.x) / 2, 0, 0.01);
  EXPECT_NEAR((center.min.y + center.max.y) / 2, 0, 0.01);
  EXPECT_NEAR(right.max.x, 150, 0.01);
  EXPECT_NEAR(right.min.y, -50, 0.01);
  // Same text, same width wherever it sits.
  EXPECT_NEAR(left.size().x, right.size().x, 0.01);
  // Glyphs scale with fontSize, not with the baked pixel size.
  EXPECT_NEAR(left.size().y, (font().ascent() - font().descent()) * 20 / 32, 0.01);
}

TEST_F(GfxFont, WrapsAtSpacesInsideTheBoxAndBreaksOnNewlines) {
  TextLayoutOptions o;
  o.fontSize = 20;
  o.boxSize = {120, 0};
  const std::string text = "a pair of bright red shoes with laces";
  const TextLayout wrapped = layoutText(font(), text, o);
  EXPECT_GT(wrapped.lineCount, 2);
  EXPECT_TRUE(inside(wrapped, o.boxSize));
  EXPECT_LE(wrapped.size().x, 120.5f);

  o.wrap = false;
  const TextLayout single = layoutText(font(), text, o);
  EXPECT_EQ(single.lineCount, 1);
  EXPECT_GT(single.size().x, 120);
  // Equal counts show that wrapping only moves glyphs and neither drops nor repeats one.
  EXPECT_EQ(single.quads.size(), wrapped.quads.size());  // same glyphs, other lines

  // A word longer than the box breaks between letters instead of overflowing.
  o.wrap = true;
  o.boxSize = {40, 0};
  const TextLayout longWord = layoutText(font(), "Vorlanto", o);
  EXPECT_GT(longWord.lineCount, 1);
  EXPECT_TRUE(inside(longWord, o.boxSize));

  // With a box width of 0 nothing wraps, although wrap is still on, so lines come from the
  // newlines alone. The empty line between "two" and "four" counts, which makes four.
  o.boxSize = {0, 0};
  const TextLayout lines = layoutText(font(), "one\ntwo\n\nfour", o);
  EXPECT_EQ(lines.lineCount, 4);
  o.lineSpacing = 2;
  EXPECT_GT(layoutText(font(), "one\ntwo", o).size().y,
            1.5f * layoutText(font(), "one", o).size().y);
}

TEST_F(GfxFont, MeasureGrowsWithTextAndIgnoresTrailingSpaces) {
  const glm::vec2 shoe = measureText(font(), "Shoe", 20);
  EXPECT_GT(measureText(font(), "Shoes", 20).x, shoe.x);
  EXPECT_NEAR(measureText(font(), "Shoe   ", 20).x, shoe.x, 0.01);
  EXPECT_NEAR(measureText(font(), "Shoe", 40).x, shoe.x * 2, 0.01);
  EXPECT_EQ(measureText(font(), "", 20).x, 0);
}

TEST(GfxFontText, Utf8DecodingIsStrict) {
  struct Case {
    std::string bytes;
    std::vector<uint32_t> expected;
  };
  // Each expected value follows from the UTF-8 bit layout: E2 82 AC carries 2, 02 and 2C, and
  // 0x2000 + 0x80 + 0x2C is 0x20AC. A malformed sequence gives one 0xFFFD for each bad byte, so
  // the three-byte surrogate yields three.
  const Case cases[] = {
      {"A\xC3\xA9", {'A', 0xE9}},             // é
      {"\xE2\x82\xAC", {0x20AC}},             // €
      {"\xF0\x9F\x91\x9F", {0x1F45F}},        // a shoe
      {"\xC3", {0xFFFD}},                     // cut off
      {"\xC0\xAF", {0xFFFD, 0xFFFD}},         // overlong '/'
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // surrogate half
      {"\x80x", {0xFFFD, 'x'}},               // stray continuation byte
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> got;
    // nextCodepoint moves pos forward itself, so the loop has no increment. It ends only if a bad
    // byte also advances pos.
    for (size_t pos = 0; pos < c.bytes.size();) got.push_back(nextCodepoint(c.bytes, pos));
    EXPECT_EQ(got, c.expected) << c.bytes;
  }
}

TEST(GfxFontText, MissingOrBrokenFontIsInvalidAndLogged) {
  // Start from an empty log, so that the line found below comes from this load.
  log::clearRecent();
  Font missing = Font::load("/nonexistent/font.ttf", 32);
  EXPECT_FALSE(missing.isValid());
  EXPECT_TRUE(log::contains("[Font] cannot read /nonexistent/font.ttf"));
  EXPECT_FALSE(Font::loadFromBytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, 32).isValid());
  EXPECT_TRUE(layoutText(missing, "text", {}).quads.empty());

  FontLibrary library;
  EXPECT_EQ(library.get("/nonexistent/font.ttf", 20), nullptr);
  // 20.2 and 19.8 both round to 20 and must return the same pointer, while 30 needs a bake of its
  // own.
  const Font* a = library.get(kComfortaa, 20.2f);
  EXPECT_NE(a, nullptr);
  EXPECT_EQ(library.get(kComfortaa, 19.8f), a);  // rounded to the same bake
  EXPECT_NE(library.get(kComfortaa, 30), a);
}

}  // namespace
}  // namespace vl::gfx
