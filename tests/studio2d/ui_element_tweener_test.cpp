// The presets of the 2D rooms' elements, LeanAnim and the pattern tiling.
#include "studio2d/ui_element_tweener.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/gfx/render_components.h"
#include "platform/support/engine_fixture.h"

namespace vl {
namespace {

// The first part gives an element a list of presets, plays them by index or by showing the
// element, and reads its transform after a counted number of frames. Presets are linear and last
// one second, so after n frames a value stands n sixtieths of the way along. LeanAnim is checked
// the same way, but starts by itself. The tiling tests call the pixel functions directly on tiles
// whose colors reveal their origin, and the last test runs the tiling through a component in a
// scene.
constexpr float kFrame = 1.0f / 60.0f;

bool near(const Vec3& a, const Vec3& b, float eps = 1e-4f) { return glm::length(a - b) < eps; }

TweenProperties preset(TweenType type, Vec3 from, Vec3 to, float wait = 0) {
  TweenProperties p;
  p.tweenType = type;
  p.initialVector = from;
  p.finalVector = to;
  p.waitInStart = wait;
  p.time = 1;
  p.animationType = Ease::linear;
  return p;
}

class Tweener : public test::EngineTest {
 protected:
  UIElementTweener& element(std::vector<TweenProperties> presets) {
    // The scene owns the element, so the returned reference is good for as long as the scene keeps
    // the object.
    GameObject& o = scene().createObject("Element");
    o.transform().makeRect();
    auto& t = o.addComponent<UIElementTweener>();
    t.tweenProperties = std::move(presets);
    return t;
  }
};

TEST_F(Tweener, ScalePresetRestartsFromItsInitialScaleOnTheFrameAfterThePlay) {
  auto& t = element({preset(TweenType::scale, {0, 0, 0}, {1, 1, 1})});
  Transform& tr = t.transform();
  ASSERT_TRUE(near(tr.localScale(), {1, 1, 1}));
  t.PlayTween(0);
  EXPECT_TRUE(near(tr.localScale(), {1, 1, 1})) << "nothing moves before the next frame";
  frames(1);
  // One frame of a one-second linear run gives 1/60. Starting from the element's present scale of
  // 1 would have shown 1 here.
  EXPECT_TRUE(near(tr.localScale(), Vec3(kFrame))) << "an element at full size still pops in from nothing";
  frames(59);
  EXPECT_TRUE(near(tr.localScale(), {1, 1, 1}));
  t.PlayTween(0);
  frames(1);
  EXPECT_TRUE(near(tr.localScale(), Vec3(kFrame))) << "played again it starts from nothing again";
}

TEST_F(Tweener, WaitHoldsThePresetUntilItHasPassed) {
  auto& t = element({preset(TweenType::scale, {0, 0, 0}, {2, 2, 2}, 0.5f)});
  t.PlayTween(0);
  frames(29);  // 29/60 s: still waiting
  EXPECT_TRUE(near(t.transform().localScale(), {1, 1, 1}));
  frames(2);
  // At 31 frames the preset has barely begun. The element stood at scale 1, so a value below 0.2
  // shows that it restarted from zero and did not grow from where it was.
  EXPECT_LT(t.transform().localScale().x, 0.2f);
}

TEST_F(Tweener, PositionPresetMovesFromWhereTheElementStandsUnlessItJumps) {
  auto& slide = element({preset(TweenType::position, {100, 100, 0}, {0, -200, 0})});
  slide.transform().setLocalPosition({50, 0, 0});
  slide.PlayTween(0);
  frames(30);
  // Half way from the element's own place (50, 0) to (0, -200). The preset's initial vector (100,
  // 100) plays no part without SuddenMove.
  EXPECT_TRUE(near(slide.transform().localPosition(), {25, -100, 0}, 1e-2f));

  TweenProperties jump = preset(TweenType::position, {100, 100, 0}, {0, -200, 0});
  jump.SuddenMove = true;
  auto& jumper = element({jump});
  jumper.transform().setLocalPosition({50, 0, 0});
  jumper.PlayTween(0);
  frames(30);
  // With SuddenMove the run begins at (100, 100) instead, and half way to (0, -200) is (50, -50).
  EXPECT_TRUE(near(jumper.transform().localPosition(), {50, -50, 0}, 1e-2f)) << "half way from the jump point";
}

TEST_F(Tweener, RotationPresetTurnsToItsTarget) {
  TweenProperties p = preset(TweenType::rotation, {0, 0, 40}, {0, 0, 20});
  p.SuddenMove = true;
  auto& t = element({p});
  t.PlayTween(0);
  frames(61);
  EXPECT_NEAR(t.transform().eulerAngles().z, 20, 1e-2f);
}

TEST_F(Tweener, EveryStartPresetPlaysEachTimeTheElementIsShownAndOthersDoNot) {
  TweenProperties grow = preset(TweenType::scale, {0, 0, 0}, {1, 1, 1});
  grow.OnStartPlay = true;
  TweenProperties slide = preset(TweenType::position, {0, 0, 0}, {0, 120, 0});
  slide.OnStartPlay = true;
  TweenProperties idle = preset(TweenType::rotation, {0, 0, 0}, {0, 0, 90});
  auto& t = element({grow, slide, idle});
  for (int visit = 0; visit < 2; ++visit) {
    t.gameObject().setActive(false);
    // The position preset starts from where the element stands, so y has to go back to 0 for the
    // second visit to read 120/60 = 2 after one frame. The scale needs no such reset, as its
    // preset restarts from zero.
    t.transform().setLocalPosition({0, 0, 0});
    t.gameObject().setActive(true);
    frames(1);
    EXPECT_TRUE(near(t.transform().localScale(), Vec3(kFrame))) << "visit " << visit;
    EXPECT_NEAR(t.transform().localPosition().y, 120 * kFrame, 1e-3f) << "visit " << visit;
    EXPECT_NEAR(t.transform().eulerAngles().z, 0, 1e-3f);
    frames(70);
  }
  EXPECT_NE(t.rectTransform, nullptr);
}

TEST_F(Tweener, HidingBeforeTheWaitDropsThePresetAndUnknownTypesPlayNothing) {
  // The wait of 0.2 s is 12 frames, so the 30 hidden frames below run well past it, and a preset
  // that was only paused would have fired.
  auto& t = element({preset(TweenType::scale, {0, 0, 0}, {2, 2, 2}, 0.2f), preset(TweenType(3), {0, 0, 0}, {5, 5, 5})});
  t.PlayTween(0);
  t.gameObject().setActive(false);
  frames(30);
  EXPECT_TRUE(near(t.transform().localScale(), {1, 1, 1}));
  t.gameObject().setActive(true);
  t.PlayTween(1);
  frames(30);
  EXPECT_TRUE(near(t.transform().localScale(), {1, 1, 1}));
  // An unchanged scale could hide a tween that does nothing, so the engine's own list must be
  // empty too.
  EXPECT_EQ(engine.tweens().size(), 0u);
}

TEST_F(Tweener, LeanAnimScalePulsesForEverWhileMoveStopsAtItsTarget) {
  GameObject& pulse = scene().createObject("Pulse");
  auto& a = pulse.addComponent<LeanAnim>();
  // The fields are filled in after the component is added but before a frame runs, and the
  // animation must pick them up from there.
  a.type = LeanAnim::Type::scale;
  a.To = {1.5f, 1.5f, 1.5f};
  a.Time = 0.5f;
  GameObject& mover = scene().createObject("Mover");
  auto& m = mover.addComponent<LeanAnim>();
  m.type = LeanAnim::Type::move;
  m.To = {3, 0, 0};
  m.Time = 0.5f;
  frames(30);  // both at their targets
  EXPECT_NEAR(pulse.transform().localScale().x, 1.5f, 1e-3f);
  EXPECT_NEAR(mover.transform().position().x, 3, 1e-3f);
  frames(30);  // the pulse came back, the move stayed
  EXPECT_NEAR(pulse.transform().localScale().x, 1.0f, 1e-3f);
  EXPECT_NEAR(mover.transform().position().x, 3, 1e-3f);
  // A quarter of a second is half of the next swing outwards. A pulse that ended after one round
  // trip would still read 1.
  frames(15);
  EXPECT_GT(pulse.transform().localScale().x, 1.1f) << "still pulsing";
}

// A tile whose pixel (c, r) carries its own coordinates, so every target
// pixel tells which tile pixel it came from.
std::vector<gfx::Rgba8> codedTile(int w, int h) {
  std::vector<gfx::Rgba8> s;
  // Coordinates are stored in single bytes, so a tile may be at most 256 pixels a side before they
  // repeat.
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) s.push_back({uint8_t(c), uint8_t(r), 0, 255});
  return s;
}

TEST(PatternTiling, EvenTileRepeatsWithoutShiftAndOddTileShiftsEachRow) {
  struct Case {
    int ws, hs, wd, hd;
    // This is the target width modulo the tile width, since the tile's columns run on from one row
    // into the next. A 3-wide tile on 8 columns gives 8 % 3 = 2, so row 1 starts at tile column 2
    // and row 2 at column 1. Widths 4 and 8 divide evenly and give 0.
    int shiftPerRow;  // how much further into the tile each row starts
  };
  for (const Case k : {Case{4, 4, 8, 8, 0}, Case{3, 3, 8, 8, 2}, Case{3, 3, 8, 5, 2}, Case{4, 2, 6, 3, 2}}) {
    const auto tile = codedTile(k.ws, k.hs);
    std::vector<gfx::Rgba8> d(size_t(k.wd) * k.hd);
    tilePattern(tile, k.ws, k.hs, d, k.wd, k.hd);
    for (int y = 0; y < k.hd; ++y)
      for (int x = 0; x < k.wd; ++x) {
        const gfx::Rgba8 p = d[size_t(y) * k.wd + x];
        ASSERT_EQ(p.r, (x + y * k.shiftPerRow) % k.ws) << k.ws << "x" << k.hs << " at " << x << "," << y;
        // Rows do not drift: the tile row depends on y alone and wraps at the tile's height, even
        // when the target's height is no multiple of it, as with 3 rows on 5.
        ASSERT_EQ(p.g, y % k.hs) << k.ws << "x" << k.hs << " at " << x << "," << y;
      }
  }
}

TEST(PatternTiling, FourByFourOnEightByEightShowsTheTileFourTimes) {
  const auto tile = codedTile(4, 4);
  std::vector<gfx::Rgba8> d(64);
  tilePattern(tile, 4, 4, d, 8, 8);
  for (int qy = 0; qy < 2; ++qy)
    for (int qx = 0; qx < 2; ++qx)
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(d[size_t(qy * 4 + r) * 8 + qx * 4 + c], tile[size_t(r) * 4 + c]);
}

TEST(PatternTiling, BottomUpRowsRoundTripThroughAnImage) {
  gfx::Image img = gfx::makeImage(3, 2);
  gfx::setPixelBottomUp(img, 1, 0, {9, 8, 7, 6});
  // Row 0 is the bottom row and pixels follow at y * width + x, so the pixel set at column 1 of
  // row 0 comes out at index 1.
  const PixelRows rows = pixelRowsBottomUp(img);
  EXPECT_EQ(rows[1], (gfx::Rgba8{9, 8, 7, 6}));
  EXPECT_EQ(imageFromPixelRows(3, 2, rows).rgba, img.rgba);
  // Six pixels cannot fill a 3 by 3 picture, so a count that does not fit the size must yield an
  // invalid image.
  EXPECT_FALSE(imageFromPixelRows(3, 3, rows).isValid());
}

}  // namespace
}  // namespace vl

namespace vl {
namespace {

TEST_F(Tweener, CreatePaternTilesTheTargetOnTheFrameAfterItsStart) {
  const PictureRef tile = loadPicture("Pattern");
  ASSERT_TRUE(tile->isValid());
  GameObject& o = scene().createObject("Tiled");
  auto& r = o.addComponent<SpriteRenderer>();
  // Twice the tile's width plus 3 moves the start of each row 3 columns on for a tile wider than
  // that, so a tiling that began each row at column 0 would fail at y = 1.
  const int side = tile->width() * 2 + 3;  // not a multiple: rows shift
  r.sprite = makeEditablePicture(gfx::makeImage(side, side), "blank");
  auto& p = o.addComponent<CreatePatern>();
  p.finalPattern = &r;
  frames(1);
  // A new image is all zeros, so a zero pixel after the first frame shows that nothing has been
  // written yet.
  EXPECT_EQ(r.sprite->image.pixel(0, 0), (gfx::Rgba8{})) << "written a frame later";
  frames(1);
  const gfx::Image& out = r.sprite->image;
  ASSERT_EQ(out.width, side);
  const auto source = pixelRowsBottomUp(tile->image);
  const auto target = pixelRowsBottomUp(out);
  const int ws = tile->width();
  // The first two rows and the last, each at its start, near it and at its end, cover the shift,
  // the wrap and the far corner without comparing the whole picture.
  for (int y : {0, 1, side - 1})
    for (int x : {0, 5, side - 1})
      EXPECT_EQ(target[size_t(y) * side + x], source[size_t(y % tile->height()) * ws + (x + y * side) % ws]);
}

}  // namespace
}  // namespace vl
