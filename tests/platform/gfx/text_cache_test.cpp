// Text sizes: a font's first size is baked where it is asked for unless it was prepared
// ahead on the workers; a new size of a font shows at the nearest baked size in that frame
// and at its own once its bake lands; the library keeps the fonts it handed out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/gfx/font.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/scene_renderer_internal.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"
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

// A size prepared ahead is baked on a worker; asked for later (or while its
// bake still waits for a worker) it is that size at once, with no stand-in.
TEST_F(TextSizes, APreparedFirstSizeComesFromItsBake) {
  render::TextCache landed;
  landed.prepare(kFont, 40);
  ASSERT_TRUE(framesUntil([&] { return !landed.bakes->done.empty(); })) << "baked on a worker";
  EXPECT_EQ(landed.font(kFont, 40)->pixelSize(), 40);
  const std::size_t pending = pendingTaskCount();
  landed.prepare(kFont, 41);
  EXPECT_EQ(pendingTaskCount(), pending) << "a size baked already is not baked again";

  render::TextCache early;
  early.prepare(kFont, 60);
  EXPECT_EQ(early.font(kFont, 60)->pixelSize(), 60) << "taken from its bake, or baked here when one runs it";
}

// The sizes prepared for hidden texts are those their drawing asks for: the
// font size in pixels of the screen, under the scale of the objects above.
TEST_F(TextSizes, HiddenTextsArePreparedAtTheSizeTheyDrawAt) {
  screen() = {1920, 1080};
  GameObject& canvas = ui::createCanvas(scene(), "canvas");
  GameObject& panel = ui::createElement(canvas, "panel", {0, 0}, {400, 200});
  panel.transform().setLocalScale(Vec3(1.5f));
  GameObject& label = ui::createElement(panel, "label", {0, 0}, {400, 100});
  auto& text = label.addComponent<ui::Text>();
  text.text = "Pick";
  text.fontSize = 30;
  text.font = kFont;
  panel.setActive(false);
  prepareTextsBelow(canvas);
  auto& cache = render::sceneRenderer().text;
  const float px = std::round(30 * screen().canvasScale() * 1.5f / 4) * 4;
  EXPECT_TRUE(cache.bakes->started.contains({cache.fontFile(kFont), px})) << px;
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
