// Toast and fade timing, frame by frame, on an engine with a steady frame time.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"
#include "shell/fade_in_out.h"

using namespace vl;

namespace {

class FadeTest : public ::testing::Test {
 protected:
  void start(double fps) {
    engine = std::make_unique<Engine>(FrameClock::fixed(1.0 / fps));
    GameObject& cam = engine->activeScene().createObject("Main Camera");
    cam.setTag("MainCamera");
    fade = &cam.addComponent<FadeInOut>();
    GameObject& canvas = ui::createCanvas(engine->activeScene(), "canvas");
    GameObject& e = ui::createElement(canvas, "Panel", {0, 0}, {100, 100});
    image = &e.addComponent<ui::Image>();
    text = &ui::createElement(canvas, "Label", {0, 0}, {100, 50}).addComponent<ui::Text>();
  }
  // Runs frames until `seconds` of game time have passed, noting each
  // frame's alpha after the routines ran.
  std::vector<float> run(double seconds, const ui::Graphic& g) {
    std::vector<float> alphas;
    const double until = engine->time().time + seconds;
    while (engine->time().time < until - 1e-9) {
      engine->runFrame();
      alphas.push_back(g.color.a);
    }
    return alphas;
  }
  std::unique_ptr<Engine> engine;
  FadeInOut* fade = nullptr;
  ui::Image* image = nullptr;
  ui::Text* text = nullptr;
};

TEST_F(FadeTest, SplashToastAtThirtyFramesHoldsOnceAndRestoresAfterFiveSeconds) {
  start(30);
  image->color = {0.2f, 0.4f, 0.6f, 1};
  engine->runFrame();  // a frame has passed, as when the scene calls it
  fade->showToastSplash(*image, true, 1, 0);
  EXPECT_NEAR(image->color.a, 1 - 1.0f / 30, 1e-4) << "the first step runs at once";
  EXPECT_FLOAT_EQ(image->color.r, 0.2f) << "only alpha moves";

  // The 0.967 step is followed by a two-second hold; the 0.933 step is not.
  std::vector<float> a = run(2.0, *image);
  for (float v : a) EXPECT_NEAR(v, 1 - 1.0f / 30, 1e-4);
  a = run(1.0 / 30, *image);
  EXPECT_NEAR(a.back(), 1 - 2.0f / 30, 1e-4);
  // The rest of the fade reaches 0 about 3 s after the start...
  a = run(0.95, *image);
  EXPECT_NEAR(a.back(), 0.0f, 1e-4);
  EXPECT_GT(a[a.size() / 2], 0.0f);
  // ...stays transparent through the toast's hold, and the opaque color
  // returns about 5 s after the start.
  a = run(1.9, *image);
  EXPECT_FLOAT_EQ(a.back(), 0.0f);
  run(0.2, *image);
  EXPECT_EQ(image->color, (Color{0.2f, 0.4f, 0.6f, 1}));
}

TEST_F(FadeTest, SplashFadeUpwardsHoldsAfterEveryStepFromNinetyFivePercent) {
  start(30);
  image->color.a = 0;
  engine->runFrame();
  fade->startRoutine(FadeInOut::fadeInAndOutSplash(*image, true, 0, 1));
  // Without holds: 28 steps reach 28/30 = 0.933 within the first second.
  run(27.0 / 30, *image);
  EXPECT_NEAR(image->color.a, 28.0f / 30, 1e-4);
  run(1.0 / 30, *image);
  EXPECT_NEAR(image->color.a, 29.0f / 30, 1e-4) << "the first step at or above 0.95";
  run(2.0, *image);
  EXPECT_NEAR(image->color.a, 29.0f / 30, 1e-4) << "held";
  run(1.0 / 30, *image);
  EXPECT_NEAR(image->color.a, 1.0f, 1e-5);
}

TEST_F(FadeTest, PlainAndTextToastsKeepTheirAlphaAndSnapBack) {
  start(60);
  // a == b: the alpha is set in the first step and kept for about 3 s.
  image->color = {1, 1, 1, 0.3f};
  fade->showToast(*image, true, 0.7f, 0.7f);
  EXPECT_FLOAT_EQ(image->color.a, 0.7f);
  for (float v : run(2.95, *image)) EXPECT_FLOAT_EQ(v, 0.7f);
  run(0.1, *image);
  EXPECT_FLOAT_EQ(image->color.a, 0.3f) << "a target whose alpha differs from b snaps back";

  text->color = {0.1f, 0.1f, 0.1f, 1};
  fade->showToastText(*text, true, 0, 1);
  run(0.5, *text);
  EXPECT_NEAR(text->color.a, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(text->color.r, 0.1f);
  run(2.45, *text);
  EXPECT_FLOAT_EQ(text->color.a, 1.0f);
  run(0.1, *text);
  EXPECT_EQ(text->color, (Color{0.1f, 0.1f, 0.1f, 1}));
}

TEST_F(FadeTest, ToastRoutineWaitsToBeStartedAndStopsWhenItsTargetGoes) {
  start(60);
  image->color.a = 1;
  Routine later = fade->showToastCOR(*image, true, 1, 0);
  engine->runFrame();
  EXPECT_FLOAT_EQ(image->color.a, 1.0f) << "nothing happens until the routine is started";
  fade->startRoutine(std::move(later));
  run(0.5, *image);
  EXPECT_LT(image->color.a, 0.6f);

  image->gameObject().destroy();
  engine->runFrame();
  EXPECT_NO_FATAL_FAILURE(run(4.0, *text));
}

}  // namespace
