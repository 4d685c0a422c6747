/*
 * Checks the texts a stored design is built from: the key names made from part, sub-mesh and
 * design numbers, and the color text that colorText writes and parseColorText reads. Tables of
 * cases pin each direction by itself, and a round trip then ties the two together. The locale case
 * changes state of the whole process, so it puts both locales back before it asserts anything.
 */
#include "studio3d/color_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>

#include "shell/preference_keys.h"

namespace vl {
namespace {

TEST(StoredDesignKeys, NumbersAreJoinedWithoutSeparators) {
  // The first two numbers touch and the design index alone follows a slash, so part 0, sub-mesh 2,
  // design 3 gives "PartColor02/3".
  EXPECT_EQ(keys::PartColor(0, 2, 3), "PartColor02/3");
  EXPECT_EQ(keys::PartColor(3, 0, 12), "PartColor30/12");
  EXPECT_EQ(keys::Part(2, 0), "Part2/0");
  EXPECT_EQ(keys::PatternNum(5), "PatternNum/5");
  EXPECT_EQ(keys::PatternColor(5), "PatternColor/5");
  EXPECT_EQ(keys::Diamond(1), "Diamond/1");
  EXPECT_EQ(keys::DiamondColor(1), "DiamondColor/1");
}

TEST(ColorText, ThreeDecimalsWithAPoint) {
  struct Case {
    Color color;
    const char* text;
  };
  // Rounding is to the nearest thousandth: 0.9996 gives 1.000 and 0.0004 gives 0.000. In the last
  // row minus zero and a tiny negative lose their sign, and NaN becomes 0.
  const Case cases[] = {
      {{0.6941f, 0.6941f, 0.6941f, 1}, "RGBA(0.694, 0.694, 0.694, 1.000)"},
      {{0.12345f, 0.5f, 0.0004f, 0.9996f}, "RGBA(0.123, 0.500, 0.000, 1.000)"},
      {Color::white(), "RGBA(1.000, 1.000, 1.000, 1.000)"},
      {Color::clear(), "RGBA(0.000, 0.000, 0.000, 0.000)"},
      // Colors are 0..1: anything else is clamped so the text always reads back.
      {{-0.2f, 3.0f, 0.25f, 1}, "RGBA(0.000, 1.000, 0.250, 1.000)"},
      {{-0.0f, -0.0001f, std::nanf(""), 1}, "RGBA(0.000, 0.000, 0.000, 1.000)"},
  };
  for (const auto& c : cases) EXPECT_EQ(colorText(c.color), c.text);
}

// A language that writes decimal commas must not leak into the stored text,
// neither through the C locale nor through the C++ global locale.
struct CommaDecimals : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(ColorText, IgnoresACommaDecimalLocale) {
  // The new locale owns the facet and frees it. Having no name, it leaves the C locale as it was,
  // hence the separate setlocale call.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  // setlocale returns null where the German locale is not installed; the comma facet alone is then
  // tested.
  const bool germanC = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  const std::string text = colorText({0.6941f, 0.12345f, 0.5f, 1});
  const auto back = parseColorText("RGBA(0.250, 0.500, 0.750, 1.000)");
  std::setlocale(LC_ALL, "C");
  std::locale::global(previous);

  EXPECT_EQ(text, "RGBA(0.694, 0.123, 0.500, 1.000)") << (germanC ? "de_DE" : "C++ comma facet");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, (Color{0.25f, 0.5f, 0.75f, 1}));
}

TEST(ColorText, ReadsBackWithinHalfAThousandth) {
  const Color colors[] = {{0.6941f, 0.33333f, 0.0005f, 0.9995f}, {0.1f, 0.2f, 0.3f, 0.4f}};
  for (const Color& c : colors) {
    auto back = parseColorText(colorText(c));
    ASSERT_TRUE(back);
    // Three decimals are off by half a thousandth at most: 0.33333 is stored as 0.333.
    EXPECT_NEAR(back->r, c.r, 0.0005f);
    EXPECT_NEAR(back->g, c.g, 0.0005f);
    EXPECT_NEAR(back->b, c.b, 0.0005f);
    EXPECT_NEAR(back->a, c.a, 0.0005f);
  }
}

TEST(ColorText, ParseRule) {
  struct Case {
    const char* text;
    std::optional<Color> color;
  };
  const Case cases[] = {
      {"RGBA(0.694, 0.694, 0.694, 1.000)", Color{0.694f, 0.694f, 0.694f, 1}},
      {"RGBA(1,0,0.5,1)", Color{1, 0, 0.5f, 1}},
      {"(0.1, 0.2, 0.3, 0.4)", Color{0.1f, 0.2f, 0.3f, 0.4f}},
      {"0.1, 0.2, 0.3, 0.4", Color{0.1f, 0.2f, 0.3f, 0.4f}},
      // The first four pieces count; a fifth is ignored.
      {"RGBA(0.1, 0.2, 0.3, 0.4, 0.9)", Color{0.1f, 0.2f, 0.3f, 0.4f}},
      {"RGB(0.1, 0.2, 0.3)", std::nullopt},
      {"", std::nullopt},
      {"RGBA()", std::nullopt},
      {"RGBA(0,694, 0,694, 0,694, 1,000)", Color{0, 694, 0, 694}},  // a comma-locale text misreads, as stored
      {"RGBA(0.1, x, 0.3, 0.4)", std::nullopt},
      {"RGBA(0.1, 0.2 0.3, 0.4)", std::nullopt},
      {"RGBA(nan, 0.2, 0.3, 0.4)", std::nullopt},
      {"RGBA(0.1, inf, 0.3, 0.4)", std::nullopt},
      {"RGBA(0.1, , 0.3, 0.4)", std::nullopt},
      {"12", std::nullopt},
  };
  // Unlike colorText, the reader does not clamp: the comma-locale text splits into 0, 694, 0, 694
  // and keeps the 694.
  for (const auto& c : cases) EXPECT_EQ(parseColorText(c.text), c.color) << c.text;
}

}  // namespace
}  // namespace vl
