// The color picker: HSV both ways, the hook's firing rule, what the ring and
// the square each change under a finger, and what it looks like.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/support/engine_fixture.h"
#include "platform/support/gfx_gpu.h"
#include "platform/ui/color_picker.h"
#include "platform/core/game_object.h"
#include "platform/core/tasks.h"
#include "platform/input/input.h"
#include "platform/input/physics.h"
#include "platform/gfx/render_components.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/ui/screen.h"
#include "platform/gfx/screenshot.h"
#include "platform/ui/ui.h"

using namespace vl;
using vl::test::EngineTest;

namespace {

constexpr float kPi = 3.14159265f;

// Compares channel by channel within 1e-4, since a trip through HSV in floats need not return
// identical values; `what` labels the failure.
void expectColorNear(const Color& a, const Color& b, const char* what) {
  EXPECT_NEAR(a.r, b.r, 1e-4) << what;
  EXPECT_NEAR(a.g, b.g, 1e-4) << what;
  EXPECT_NEAR(a.b, b.b, 1e-4) << what;
  EXPECT_NEAR(a.a, b.a, 1e-4) << what;
}

// A 400-unit picker in the middle of a 1280 x 720 screen; the hook counts.
class PickerTest : public EngineTest {
 protected:
  // Input and screen are reached through global accessors, so both are set afresh before the
  // canvas is built. The hook is attached before the first frame, so tests count from the current
  // value of touches or zero it first.
  PickerTest() : EngineTest({.input = true, .ui = true}) {
    input().reset();
    screen() = {1280, 720};
    GameObject& canvas = ui::createCanvas(scene(), "canvas");
    picker = &createColorPicker(canvas, "Picker", {0, 0}, 400);
    picker->onColorTouched = [this] { ++touches; };
    frames(1);
  }
  // Canvas point at `degrees` around the ring's centre, `radius` units out.
  Vec2 aroundRing(float degrees, float radius) const {
    // Angles run counter-clockwise from +X with Y up, the direction in which hue grows: 90 degrees
    // is the top of the ring and hue 0.25.
    const float a = degrees * kPi / 180;
    return picker->layout.ringCentre + radius * Vec2(std::cos(a), std::sin(a));
  }
  // Halfway across the band, the radius least likely to miss the ring.
  float ringMiddle() const { return (picker->layout.ringInner + picker->layout.ringOuter) * 0.5f; }
  Vec2 squarePoint(float s, float v) const {
    // Maps saturation to X and value to Y: (0.5, 0.5) is the centre and (0.75, 0.25) lies half of
    // squareHalf right and below it. Inputs outside 0..1 give points off the square, which the
    // clamping test uses.
    return picker->layout.ringCentre + Vec2(s - 0.5f, v - 0.5f) * (2 * picker->layout.squareHalf);
  }
  // Pointer events are injected in screen pixels, so the canvas point is converted first; the
  // frame that follows is what delivers the event to the picker. moveTo and release work the same
  // way and continue the drag begun here.
  void press(Vec2 canvas) {
    input().injectPointerDown(screen().canvasToPixels(canvas));
    frames(1);
  }
  void moveTo(Vec2 canvas) {
    input().injectPointerMove(screen().canvasToPixels(canvas));
    frames(1);
  }
  void release(Vec2 canvas) {
    input().injectPointerUp(screen().canvasToPixels(canvas));
    frames(1);
  }

  ColorPicker* picker = nullptr;
  int touches = 0;
};

}  // namespace

TEST(ColorPickerHsv, ConvertsBothWays) {
  struct Case {
    Color rgb;
    Hsv hsv;
  };
  // Hue is a fraction of a full turn. For (0.2, 0.4, 0.6) the value is the largest channel, 0.6,
  // the saturation is (0.6 - 0.2) / 0.6 = 2/3, and the hue is (4 + (0.2 - 0.4) / 0.4) / 6 = 7/12.
  // Greys have no hue and black has no saturation either; the conversion gives 0 for those.
  const Case cases[] = {
      {{1, 0, 0, 1}, {0, 1, 1}},           {{1, 1, 0, 1}, {1.0f / 6, 1, 1}},
      {{0, 1, 0, 1}, {1.0f / 3, 1, 1}},    {{0, 1, 1, 1}, {0.5f, 1, 1}},
      {{0, 0, 1, 1}, {2.0f / 3, 1, 1}},    {{1, 0, 1, 1}, {5.0f / 6, 1, 1}},
      {{1, 0.5f, 0, 1}, {1.0f / 12, 1, 1}}, {{0.2f, 0.4f, 0.6f, 1}, {7.0f / 12, 2.0f / 3, 0.6f}},
      {{1, 1, 1, 1}, {0, 0, 1}},           {{0.5f, 0.5f, 0.5f, 1}, {0, 0, 0.5f}},
      {{0, 0, 0, 1}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Hsv h = hsvFromColor(c.rgb);
    EXPECT_NEAR(h.h, c.hsv.h, 1e-5);
    EXPECT_NEAR(h.s, c.hsv.s, 1e-5);
    EXPECT_NEAR(h.v, c.hsv.v, 1e-5);
    expectColorNear(colorFromHsv(h), c.rgb, "round trip");
  }
  expectColorNear(colorFromHsv({1.0f, 1, 1}), {1, 0, 0, 1}, "hue wraps at a full turn");
  // -1/3 of a turn is the same hue as 2/3, which is blue.
  expectColorNear(colorFromHsv({-1.0f / 3, 1, 1}), {0, 0, 1, 1}, "negative hue wraps");
}

TEST_F(PickerTest, SetColorKeepsTheExactColorAndFiresTheHook) {
  const Color cases[] = {{1, 0, 0, 1}, {0, 0, 1, 1}, {0.2f, 0.4f, 0.6f, 1}, {1, 1, 1, 1},
                         {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 1}, {0.9f, 0.3f, 0.5f, 0.4f}};
  int expected = touches;
  for (const Color& c : cases) {
    picker->setColor(c);
    // Exact equality on purpose: the picker must hand back the color it was given, not one rebuilt
    // from HSV, which is only near it.
    EXPECT_EQ(picker->color(), c);
    EXPECT_EQ(touches, ++expected) << "every assignment fires the hook";
    // The last case has alpha 0.4, which HSV does not carry, so the picker has to keep it
    // separately.
    expectColorNear(colorFromHsv(picker->hsv(), picker->alpha()), c, "the knobs' HSV gives the color");
  }
  EXPECT_FALSE(picker->sparkle->isPlaying()) << "assignments by code do not sparkle";

  picker->setColor({0, 0, 1, 1});
  // Converted alone, this grey gives hue 0; the picker has to hold on to blue's 2/3, or the ring
  // knob would jump to red.
  picker->setColor({0.5f, 0.5f, 0.5f, 1});
  EXPECT_NEAR(picker->hue(), 2.0f / 3, 1e-5) << "grey keeps the hue";
  picker->setColor({0.2f, 0.1f, 0.05f, 1});
  // (0.2, 0.1, 0.05) has saturation 0.15 / 0.2 = 0.75, well away from the 0 that black converts
  // to.
  const float s = picker->saturation();
  picker->setColor({0, 0, 0, 1});
  EXPECT_NEAR(picker->saturation(), s, 1e-5) << "black keeps the saturation";
  EXPECT_EQ(picker->alpha(), 1.0f);
  // The preview swatch is looked up by its object name, so renaming that child breaks this line.
  EXPECT_EQ(picker->gameObject().find("Preview")->getComponent<ui::Image>()->color, picker->color());
}

TEST_F(PickerTest, HookFiresOnThePressAndOnEveryDragUpdate) {
  // Drops whatever was counted during set-up, so the numbers below are those of this gesture
  // alone.
  touches = 0;
  const float r = ringMiddle();
  press(aroundRing(10, r));
  EXPECT_EQ(touches, 1) << "the press itself picks";
  EXPECT_TRUE(picker->sparkle->isPlaying());
  frames(2);
  EXPECT_EQ(touches, 1) << "a finger held still picks nothing new";
  // Five moves, to 18, 26, 34, 42 and 50 degrees; with the press that makes 6.
  for (int i = 1; i <= 5; ++i) moveTo(aroundRing(10 + 8.0f * i, r));
  EXPECT_EQ(touches, 6) << "the drag's begin and each move";
  // Let go where the last move ended: a release ends the drag without picking again.
  release(aroundRing(50, r));
  EXPECT_EQ(touches, 6);
  EXPECT_EQ(picker->activeArea(), ColorPicker::Area::none);

  press({0, -picker->layout.ringOuter - 60});  // the panel below the ring, beside the swatch
  moveTo({40, -picker->layout.ringOuter - 60});
  release({40, -picker->layout.ringOuter - 60});
  EXPECT_EQ(touches, 6) << "the panel around the areas picks nothing";
}

TEST_F(PickerTest, RingDragChangesTheHueOnlyAndFollowsBeyondTheRing) {
  picker->setHsv({0.1f, 0.6f, 0.7f});
  const float r = ringMiddle();
  press(aroundRing(90, r));
  EXPECT_NEAR(picker->hue(), 0.25f, 0.01f);
  // Ends at 180 degrees, half a turn, so hue 0.5.
  for (float deg = 100; deg <= 180; deg += 10) moveTo(aroundRing(deg, r));
  EXPECT_NEAR(picker->hue(), 0.5f, 0.01f);
  // The area is settled by the press: a drag begun on the ring goes on turning the hue over the
  // square, and must not touch saturation or value.
  moveTo(aroundRing(200, 40));   // over the square
  EXPECT_NEAR(picker->hue(), 200.0f / 360, 0.01f);
  // Only the direction from the ring's centre counts, so 900 units out still reads as 300 degrees.
  moveTo(aroundRing(300, 900));  // far off the picker
  EXPECT_NEAR(picker->hue(), 300.0f / 360, 0.01f);
  release(aroundRing(300, 900));
  EXPECT_NEAR(picker->saturation(), 0.6f, 1e-5);
  EXPECT_NEAR(picker->value(), 0.7f, 1e-5);
  expectColorNear(picker->color(), colorFromHsv({300.0f / 360, 0.6f, 0.7f}), "color follows the knobs");

  const Vec2 knob = picker->hueKnob->transform().anchoredPosition() - picker->layout.ringCentre;
  // atan2 answers between -180 and 180 degrees, so 300 comes back as -60.
  EXPECT_NEAR(std::atan2(knob.y, knob.x) * 180 / kPi, -60, 1.0) << "the ring knob sits at the hue";
  // The knob keeps to the middle of the band although the finger ended far outside it.
  EXPECT_NEAR(glm::length(knob), r, 0.5);
}

TEST_F(PickerTest, SquareDragChangesSaturationAndValueOnlyAndClamps) {
  picker->setHsv({0.4f, 1, 1});
  press(squarePoint(0.5f, 0.5f));
  EXPECT_NEAR(picker->saturation(), 0.5f, 0.01f);
  EXPECT_NEAR(picker->value(), 0.5f, 0.01f);
  moveTo(squarePoint(0.75f, 0.25f));
  EXPECT_NEAR(picker->saturation(), 0.75f, 0.01f);
  EXPECT_NEAR(picker->value(), 0.25f, 0.01f);
  // The finger is over the ring now, but the drag began in the square, so both numbers stop at 1
  // and the hue stays.
  moveTo(squarePoint(1.6f, 1.4f));  // over the ring, past the top-right corner
  EXPECT_EQ(picker->saturation(), 1.0f);
  EXPECT_EQ(picker->value(), 1.0f);
  moveTo(squarePoint(-3, -2));      // far off the picker to the lower left
  EXPECT_EQ(picker->saturation(), 0.0f);
  EXPECT_EQ(picker->value(), 0.0f);
  // Each axis is clamped by itself: saturation stops at 0 while value still follows the finger to
  // 0.3.
  moveTo(squarePoint(-0.5f, 0.3f));  // off the left edge only
  EXPECT_EQ(picker->saturation(), 0.0f);
  EXPECT_NEAR(picker->value(), 0.3f, 0.01f);
  release(squarePoint(-0.5f, 0.3f));
  // The drag passed through black and grey, where a color has no hue to recover, so 0.4 survives
  // only if the picker stores it.
  EXPECT_NEAR(picker->hue(), 0.4f, 1e-5) << "the square leaves the hue alone";
  EXPECT_NEAR(glm::distance(picker->svKnob->transform().anchoredPosition(), squarePoint(0, 0.3f)), 0, 0.5)
      << "the knob stays on the square's edge";
}

// --- Looks ---------------------------------------------------------------------------------

namespace {

class PickerRenderTest : public EngineTest {
 protected:
  // Draws with the one renderer the whole test program shares, since making a GL context is slow.
  PickerRenderTest() : EngineTest({.renderer = &gfxtest::gpu().renderer}) {
    // The shared headless surface keeps its size; the canvas scales onto it.
    const auto px = gfxtest::gpu().context.drawableSize();
    screen() = {px.x, px.y};
  }
  gfx::Image shoot(const std::string& name) {
    // The picker's art is painted by the workers and shows from the frame it lands in.
    EXPECT_TRUE(framesUntil([] { return pendingTaskCount() == 0; }));
    const std::string file = (std::filesystem::temp_directory_path() / name).string();
    // The picture is written by a frame that runs after the request, so the order is tasks done,
    // request, one frame, load.
    requestScreenshot(file);
    frames(1);
    return gfx::loadImage(file);
  }
  // Screen pixel (top-down) of a canvas point.
  glm::ivec2 pixelOf(Vec2 canvas) const {
    const Vec2 p = screen().canvasToPixels(canvas);
    // Screen pixels count up from the bottom and image rows down from the top, hence the flip: on
    // a 720-high screen y = 700 is row 20.
    return {int(p.x), int(float(screen().height) - p.y)};
  }
};

}  // namespace

TEST_F(PickerRenderTest, RingShowsHuesAndTheSquareItsCorners) {
  GameObject& cam = scene().createObject("Main Camera");
  // No probe below accepts this sky color, so a picker that did not draw fails them.
  cam.addComponent<Camera>().clearColor = {0.55f, 0.75f, 0.95f, 1};
  GameObject& canvas = ui::createCanvas(scene(), "canvas");
  ColorPicker& picker = createColorPicker(canvas, "Picker", {0, 0}, 440);
  // Blue, half saturated and half bright: both knobs stay off the pixels below.
  picker.setHsv({2.0f / 3, 0.5f, 0.5f});

  const gfx::Image img = shoot("vorlanto-color-picker.png");
  // Probe positions are worked out from the screen size, so an image of another size would be read
  // in the wrong places; stop here instead.
  ASSERT_EQ(img.width, screen().width);
  const ColorPicker::Layout& l = picker.layout;
  const float mid = (l.ringInner + l.ringOuter) * 0.5f;
  auto at = [&](Vec2 canvas) {
    const glm::ivec2 p = pixelOf(canvas);
    return img.pixel(p.x, p.y);
  };
  auto ring = [&](float degrees) {
    return at(l.ringCentre + mid * Vec2(std::cos(degrees * kPi / 180), std::sin(degrees * kPi / 180)));
  };
  const float h = l.squareHalf - 8;  // just inside the rounded corners, at a quarter scale
  struct Probe {
    gfx::Rgba8 seen, expected;
    const char* where;
  };
  // The left edge has saturation 0, so full value gives white at the top; value 0 makes the whole
  // bottom edge black whatever the saturation. The hue of 2/3 puts the ring knob at 240 degrees,
  // clear of the three ring probes.
  const Probe probes[] = {
      {ring(0), {255, 0, 0, 255}, "ring at 0 degrees: red"},
      {ring(120), {0, 255, 0, 255}, "ring at 120 degrees: green"},
      {ring(300), {255, 0, 255, 255}, "ring at 300 degrees: magenta"},
      {at(l.ringCentre + Vec2(-h, h)), {255, 255, 255, 255}, "square top left: white"},
      {at(l.ringCentre + Vec2(-h, -h)), {0, 0, 0, 255}, "square bottom left: black"},
      {at(l.ringCentre + Vec2(h, -h)), {0, 0, 0, 255}, "square bottom right: black"},
  };
  for (const Probe& p : probes) {
    // The wide tolerance of 32 allows for probes that sit slightly inside the corners, where the
    // gradient has already moved a little.
    EXPECT_TRUE(gfxtest::near(p.seen, p.expected, 32)) << p.where << ", seen " << gfxtest::describe(p.seen);
  }
  const gfx::Rgba8 topRight = at(l.ringCentre + Vec2(h, h));
  EXPECT_LT(topRight.r, 60) << "square top right is near the pure hue (blue)";
  EXPECT_GT(topRight.b, 200);
  // Hue 2/3 with saturation and value 0.5 is (0.25, 0.25, 0.5), or about (64, 64, 128). The swatch
  // is a flat color, so a tolerance of 4 is enough.
  const gfx::Rgba8 swatch = at({0, -0.47f * 440});
  EXPECT_TRUE(gfxtest::near(swatch, {64, 64, 128, 255}, 4)) << "the swatch shows the color: " << gfxtest::describe(swatch);
}
