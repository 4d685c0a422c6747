#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/input/physics.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"
#include "shell/global_values.h"
#include "studio3d/orbit_object.h"
#include "studio3d/rotate_object.h"
#include "platform/os/platform_systems.h"

namespace vl {
namespace {

// Angle in degrees between two rotations.
float degreesBetween(const Quat& a, const Quat& b) {
  const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
  return glm::degrees(2.0f * std::acos(d));
}

// An engine with input installed, at a fixed frame rate, and a finger to drive it.
struct TouchRig {
  explicit TouchRig(double fps = 60) : engine(FrameClock::fixed(1.0 / fps)) {
    resetCrossSceneState();
    input().reset();
    ui::setSelected(nullptr);
    screen() = Screen{1280, 720};
  }
  ~TouchRig() {
    input().reset();
    resetCrossSceneState();
  }
  GameObject& object(const char* name) { return engine.activeScene().createObject(name); }
  void frame() { engine.runFrame(); }
  // Runs one second of game time.
  void second() {
    const double end = engine.time().time + 1.0 - 1e-6;
    while (engine.time().time < end) frame();
  }
  // One finger landing at `from` and moving by `step` every frame for `moves` frames.
  void drag(Vec2 from, Vec2 step, int moves) {
    input().injectTouchDown(1, from);
    frame();
    for (int i = 1; i <= moves; ++i) {
      input().injectTouchMove(1, from + step * static_cast<float>(i));
      frame();
    }
    input().injectTouchUp(1, from + step * static_cast<float>(moves));
    frame();
    frame();
  }

  Engine engine;
  PlatformSystems systems{engine, {.input = true}};
};

class TouchTest : public ::testing::Test, protected TouchRig {};

class Orbit : public TouchTest {
 protected:
  Orbit() : shoe(object("shoe")), orbit(shoe.addComponent<OrbitObject>()) { orbit.rotationSpeed = 0.3f; }
  GameObject& shoe;
  OrbitObject& orbit;
};

TEST_F(Orbit, SlowFingersNeverTurnIt) {
  drag({400, 300}, {2, 0}, 20);
  drag({400, 300}, {0, -3}, 20);
  EXPECT_LT(degreesBetween(shoe.transform().rotation(), Quat(1, 0, 0, 0)), 1e-4f);
  EXPECT_FALSE(orbit.isRotating);
  EXPECT_EQ(OrbitObject::instance(), &orbit);
}

TEST_F(Orbit, TenPixelsTurnEverySecondFrame) {
  input().injectTouchDown(1, {400, 300});
  frame();  // arms
  std::vector<float> turned;
  for (int i = 1; i <= 6; ++i) {
    input().injectTouchMove(1, {400.0f + 10 * i, 300});
    frame();
    turned.push_back(degreesBetween(shoe.transform().rotation(), Quat(1, 0, 0, 0)));
  }
  // Carried out, armed, carried out, ...: 3 degrees (10 px x 0.3) a turn.
  const std::vector<float> expected{3, 3, 6, 6, 9, 9};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(turned[i], expected[i], 1e-3f) << i;
  // Rightward drags turn the object to the left about the world up axis.
  EXPECT_NEAR(degreesBetween(shoe.transform().rotation(), angleAxis(-9, {0, 1, 0})), 0, 1e-3f);

  input().injectTouchUp(1, {460, 300});
  frame();
  frame();
  EXPECT_FALSE(orbit.isRotating);

  // An upward drag turns it about the world's left axis.
  shoe.transform().setRotation(Quat(1, 0, 0, 0));
  drag({400, 100}, {0, 10}, 2);
  EXPECT_NEAR(degreesBetween(shoe.transform().rotation(), angleAxis(-3, {-1, 0, 0})), 0, 1e-3f);
}

TEST_F(Orbit, TheTopBandAndSecondFingersDisarm) {
  drag({400, 530}, {10, 0}, 10);  // 720 - 200 = 520 is the band's lower edge
  drag({400, 700}, {0, -5}, 10);
  EXPECT_LT(degreesBetween(shoe.transform().rotation(), Quat(1, 0, 0, 0)), 1e-4f);

  input().injectTouchDown(1, {400, 300});
  frame();
  EXPECT_TRUE(orbit.isRotating);
  input().injectTouchDown(2, {800, 300});
  frame();
  EXPECT_FALSE(orbit.isRotating);
  EXPECT_EQ(orbit.a, 0);
}

TEST_F(Orbit, TheTopBandHangsFromThePictureInALetterboxedWindow) {
  // A square 1000 x 1000 window shows the game in a 1000 x 563 band with bars
  // above and below; the picture's top edge is at 781 pixels from the bottom.
  screen() = Screen{1000, 1000};
  drag({500, 700}, {10, 0}, 10);  // inside the picture's top 200 pixels
  EXPECT_LT(degreesBetween(shoe.transform().rotation(), Quat(1, 0, 0, 0)), 1e-4f);
  drag({500, 500}, {10, 0}, 10);  // below the band
  EXPECT_GT(degreesBetween(shoe.transform().rotation(), Quat(1, 0, 0, 0)), 1.0f);
}

class Turntable : public TouchTest {
 protected:
  Turntable() : shoe(object("shoe")) { shoe.addComponent<RotateObject>(); }
  float turned() const { return degreesBetween(shoe.transform().localRotation(), Quat(1, 0, 0, 0)); }
  GameObject& shoe;
};

TEST(TurntableIdle, FollowsTheFrameRate) {
  for (const auto& [fps, degrees] : {std::pair{30.0, 15.0f}, std::pair{60.0, 30.0f}}) {
    TouchRig rig(fps);
    GameObject& shoe = rig.object("shoe");
    shoe.addComponent<RotateObject>();
    GlobalValues::Done = true;
    rig.second();
    // About its own y axis, clockwise seen from above.
    EXPECT_NEAR(degreesBetween(shoe.transform().localRotation(), angleAxis(-degrees, {0, 1, 0})), 0, 0.01f)
        << fps << " fps";
  }
}

TEST_F(Turntable, FollowsOneFingerSideways) {
  drag({400, 300}, {10, 4}, 5);  // 50 px to the right
  EXPECT_NEAR(degreesBetween(shoe.transform().localRotation(), angleAxis(-10, {0, 1, 0})), 0, 1e-3f);
}

TEST_F(Turntable, WhatStopsIt) {
  // The palette open: neither the finger nor the idle turn.
  GlobalValues::PanelCheck = true;
  GlobalValues::Done = true;
  drag({400, 300}, {10, 0}, 5);
  EXPECT_LT(turned(), 1e-4f);

  // A control holding the selection: no following; not done, so no idling.
  GlobalValues::PanelCheck = false;
  GlobalValues::Done = false;
  GameObject& button = object("button");
  ui::setSelected(&button);
  drag({400, 300}, {10, 0}, 5);
  EXPECT_LT(turned(), 1e-4f);
  ui::setSelected(nullptr);

  // Two fingers: nothing unless done, then it idles.
  const FingerPoint two[] = {{1, {300, 300}}, {2, {600, 300}}};
  input().injectTouches(two);
  frame();
  frame();
  EXPECT_LT(turned(), 1e-4f);
  GlobalValues::Done = true;
  frame();
  frame();
  EXPECT_NEAR(turned(), 1.0f, 1e-3f);
}

}  // namespace
}  // namespace vl
