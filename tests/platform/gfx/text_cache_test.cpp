// Text sizes: a font's first size is baked where it is asked for; a new size
// of a font shows at the nearest baked size in that frame and at its own once
// its bake lands from the workers; the library keeps the fonts it handed out.
#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/font.h"
#include "platform/gfx/scene_renderer_internal.h"
#include "platform/support/engine_fixture.h"

namespace vl {
namespace {

const std::string kFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

class TextSizes : public test::EngineTest {};

TEST_F(TextSizes, ANewSizeStandsInUntilItsBakeLands) {
  render::TextCache cache;
  const gfx::Font* first = cache.font(kFont, 32);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->pixelSize(), 32) << "nothing to stand in: baked in the call";

  struct Case {
    float asked, standIn, baked;
  };
  const Case cases[] = {{49, 32, 48}, {62, 48, 64}, {14, 32, 16}};
  for (const Case& c : cases) {
    const gfx::Font* now = cache.font(kFont, c.asked);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->pixelSize(), c.standIn) << c.asked;
    ASSERT_TRUE(framesUntil([&] { return cache.font(kFont, c.asked)->pixelSize() == c.baked; })) << c.asked;
  }
  EXPECT_EQ(cache.font(kFont, 32), first) << "a font handed out stays put";
}

TEST(TextSizesAlone, WithoutAnEngineEverySizeIsBakedInTheCall) {
  render::TextCache cache;
  ASSERT_NE(cache.font(kFont, 32), nullptr);
  EXPECT_EQ(cache.font(kFont, 50)->pixelSize(), 52);
}

TEST(FontLibraryNearest, PicksTheClosestValidSizeAndKeepsWhatItHolds) {
  gfx::FontLibrary lib;
  EXPECT_EQ(lib.nearest(kFont, 20), nullptr);
  const gfx::Font* small = lib.get(kFont, 16);
  const gfx::Font* big = lib.get(kFont, 40);
  lib.get("/nonexistent.ttf", 24);
  EXPECT_EQ(lib.nearest(kFont, 20), small);
  EXPECT_EQ(lib.nearest(kFont, 30), big);
  EXPECT_EQ(lib.nearest("/nonexistent.ttf", 24), nullptr) << "a failed bake stands in for nothing";
  EXPECT_TRUE(lib.has(kFont, 16.2f));
  EXPECT_FALSE(lib.has(kFont, 24));
  EXPECT_EQ(lib.insert(kFont, 16, gfx::Font::load(kFont, 16)), small) << "the size held keeps its font";
}

}  // namespace
}  // namespace vl
