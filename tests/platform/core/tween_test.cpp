#include "platform/core/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/support/engine_fixture.h"

namespace vl {
namespace {

namespace tw = vl::tween;

constexpr float kEps = 1e-4f;

void expectNear(const Vec3& a, const Vec3& b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Angles read back in 0..360, so 0 may come back as 359.99.
void expectAngle(float actual, float expected) {
  EXPECT_NEAR(std::remainder(actual - expected, 360.0f), 0.0f, 0.01f) << actual << " vs " << expected;
}

class Probe : public Component {};

class TweenTest : public test::EngineTest {
 protected:
  std::uint64_t frame() const { return engine.time().frame; }
  GameObject& obj = scene().createObject("x");
};

// A 1 s tween at 60 frames a second writes exactly its target in its 60th
// frame and completes there, once; float and Color sweeps land the same way.
TEST_F(TweenTest, LandsExactlyOnTargetInItsLastFrame) {
  obj.transform().setLocalPosition({1, 2, 3});
  int done = 0;
  tw::moveLocal(obj, {3.3f, -5.5f, 7.1f}, 1.0f).ease(Ease::easeSpring).onComplete([&] { ++done; });
  float alpha = -1;
  Color color;
  tw::value(obj, 0.0f, 0.7f, 1.0f, [&](float a) { alpha = a; }).ease(Ease::easeOutElastic);
  tw::value(obj, Color::clear(), Color{0.2f, 0.4f, 0.6f, 0.9f}, 1.0f, [&](const Color& c) { color = c; })
      .ease(Ease::easeInOutBack);

  frames(59);
  EXPECT_EQ(done, 0);
  EXPECT_NE(obj.transform().localPosition(), Vec3(3.3f, -5.5f, 7.1f));
  EXPECT_TRUE(tw::isTweening(obj));

  frames(1);
  EXPECT_EQ(obj.transform().localPosition(), Vec3(3.3f, -5.5f, 7.1f));
  EXPECT_EQ(alpha, 0.7f);
  EXPECT_EQ(color, (Color{0.2f, 0.4f, 0.6f, 0.9f}));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(engine.tweens().size(), 0u);
  EXPECT_FALSE(tw::isTweening(obj));

  frames(5);
  EXPECT_EQ(done, 1);
}

// Completions (functions or operations by name) run in the frame their tween
// ends, in the order the tweens were made; a tween made in a completion first advances in the next frame; when
// two tweens write one object, the one made later shows.
TEST_F(TweenTest, OrderOfAdvancesAndCompletions) {
  std::vector<std::string> journal;
  auto note = [&](const char* name) { journal.push_back(std::string(name) + "@" + std::to_string(frame())); };
  GameObject& other = scene().createObject("other");
  tw::moveLocalX(obj, 5, 0.5f).onComplete([&] { note("a"); });
  bool swept = false;
  tw::scale(other, {2, 2, 2}, 0.25f).onComplete([&] {
    note("b");
    tw::value(other, 0.0f, 1.0f, 1.0f, [&](float) {
      if (!swept) note("first value"), swept = true;
    });
  });
  Probe& director = obj.addComponent<Probe>();
  director.bind("Moving", [&] { note("c"); });
  tw::moveLocalY(obj, 5, 0.5f).onComplete(director, "Moving");

  frames(30);
  EXPECT_EQ(journal, (std::vector<std::string>{"b@15", "first value@16", "a@30", "c@30"}));

  // Both write x; the later one's write is what shows in each frame. It took
  // its start after the earlier one's first step, in the same pass.
  GameObject& both = scene().createObject("both");
  tw::moveLocal(both, {10, 0, 0}, 1.0f);
  tw::moveLocal(both, {-10, 0, 0}, 1.0f);
  frames(30);
  EXPECT_NEAR(both.transform().localPosition().x, (10.0f / 60 - 10) / 2, kEps);
}

// The start value is taken when the tween first advances, after its delay;
// the delay adds to the duration.
TEST_F(TweenTest, DelayWaitsAndTakesTheStartAfterIt) {
  int doneAt = -1;
  tw::moveLocalX(obj, 10, 1.0f).delay(0.5f).onComplete([&] { doneAt = static_cast<int>(frame()); });
  frames(10);
  obj.transform().setLocalPosition({4, 0, 0});
  frames(19);
  EXPECT_EQ(obj.transform().localPosition().x, 4.0f) << "nothing is written during the delay";
  frames(31);  // 0.5 s into the move, which runs from 4
  EXPECT_NEAR(obj.transform().localPosition().x, 7.0f, kEps);
  frames(30);
  EXPECT_EQ(obj.transform().localPosition().x, 10.0f);
  EXPECT_EQ(doneAt, 90);
}

TEST_F(TweenTest, PingPongRunsBackAndForthForEver) {
  bool completed = false;
  tw::scale(obj, {2, 2, 2}, 0.5f).loopPingPong().onComplete([&] { completed = true; });
  frames(30);
  EXPECT_EQ(obj.transform().localScale(), Vec3(2, 2, 2));
  frames(15);
  expectNear(obj.transform().localScale(), {1.5f, 1.5f, 1.5f});
  frames(15);
  EXPECT_EQ(obj.transform().localScale(), Vec3(1, 1, 1));
  frames(15);
  expectNear(obj.transform().localScale(), {1.5f, 1.5f, 1.5f});
  frames(600);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(tw::isTweening(obj));
}

// Deactivation does not stop a tween; destruction of its object or owner and
// the end of its scene end it without a completion.
TEST_F(TweenTest, OnlyDestructionEndsATween) {
  int completions = 0;
  obj.setActive(false);
  tw::moveLocalX(obj, 1, 0.25f).onComplete([&] { ++completions; });

  GameObject& doomed = scene().createObject("doomed");
  tw::moveLocalX(doomed, 1, 1.0f).onComplete([&] { ++completions; });
  GameObject& holder = scene().createObject("holder");
  int sweeps = 0;
  tw::value(holder.addComponent<Probe>(), 0.0f, 1.0f, 1.0f, [&](float) { ++sweeps; });

  frames(5);
  doomed.destroy();
  holder.destroy();
  frames(1);  // still written in the frame of the destroy, freed at its end
  const int sweepsThen = sweeps;
  frames(30);
  EXPECT_EQ(sweeps, sweepsThen);
  EXPECT_EQ(completions, 1) << "only the inactive object's move completes";
  EXPECT_EQ(obj.transform().localPosition().x, 1.0f);
  EXPECT_EQ(engine.tweens().size(), 0u);

  engine.registerScene({0, "t", [](Scene& s) { s.createObject("a"); }});
  engine.loadScene(0);
  GameObject& a = *engine.activeScene().find("a");
  tw::scale(a, {3, 3, 3}, 1.0f).onComplete([&] { ++completions; });
  engine.loadScene(0);
  frames(70);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(engine.tweens().size(), 0u);
}

TEST_F(TweenTest, ReplaceRunningMoveAndCancel) {
  bool firstDone = false;
  tw::moveLocal(obj, {10, 0, 0}, 1.0f).onComplete([&] { firstDone = true; });
  tw::scale(obj, {2, 2, 2}, 1.0f);
  frames(30);
  tw::moveLocalY(obj, 5, 0.5f).replaceRunning();
  frames(30);
  EXPECT_FALSE(firstDone);
  expectNear(obj.transform().localPosition(), {5, 5, 0});
  EXPECT_EQ(obj.transform().localScale(), Vec3(2, 2, 2)) << "a scale is not a move";

  // A trailing move made every frame keeps one tween, not one per frame.
  for (int i = 0; i < 20; ++i) {
    tw::moveWorld(obj, {float(i), 0, 0}, 0).speed(10).replaceRunning();
    frames(1);
  }
  EXPECT_EQ(engine.tweens().size(), 1u);

  // Cancelling the object takes value tweens its components own too.
  int sweeps = 0;
  tw::value(obj.addComponent<Probe>(), 0.0f, 1.0f, 1.0f, [&](float) { ++sweeps; });
  const TweenId spin = tw::rotateLocalZ(obj, 90, 1.0f);
  EXPECT_TRUE(tw::isRunning(spin));
  tw::cancel(spin);
  EXPECT_FALSE(tw::isRunning(spin));
  EXPECT_EQ(tw::cancel(obj), 2);
  EXPECT_FALSE(tw::isTweening(obj));
  frames(3);
  EXPECT_EQ(sweeps, 0);
  EXPECT_EQ(engine.tweens().size(), 0u);
}

// pauseAll holds the tweens that exist at that moment, delayed ones too;
// tweens made afterwards run.
TEST_F(TweenTest, PauseAllHoldsWhatRunsNow) {
  GameObject& later = scene().createObject("later");
  GameObject& delayed = scene().createObject("delayed");
  tw::moveLocalX(obj, 10, 1.0f);
  tw::moveLocalX(delayed, 10, 0.5f).delay(0.25f);
  frames(6);
  const float held = obj.transform().localPosition().x;
  tw::pauseAll();
  tw::moveLocalX(later, 10, 0.5f);
  frames(60);
  EXPECT_EQ(obj.transform().localPosition().x, held);
  EXPECT_EQ(delayed.transform().localPosition().x, 0.0f);
  EXPECT_EQ(later.transform().localPosition().x, 10.0f);
  EXPECT_TRUE(tw::isTweening(obj));

  tw::resumeAll();
  frames(54);
  EXPECT_EQ(obj.transform().localPosition().x, 10.0f);
  frames(91 - 54);
  EXPECT_EQ(delayed.transform().localPosition().x, 10.0f);
}

// A speed gives the duration as distance over speed, worked out when the
// tween first advances.
TEST_F(TweenTest, SpeedSetsTheDuration) {
  struct Case {
    const char* name;
    std::function<TweenBuilder(GameObject&)> start;
    int frames;
  };
  const Case cases[] = {
      {"move 5 units at 10", [](GameObject& o) { return tw::moveLocal(o, {3, 4, 0}, 99).speed(10); }, 30},
      {"turn 90 degrees at 100", [](GameObject& o) { return tw::rotateLocalZ(o, 90, 0).speed(100); }, 54},
      {"scale x, y by (1, 2) at 5",
       [](GameObject& o) { return tw::scaleXY(o, {2, 3}, 0).speed(5); }, 27},  // 0.447 s
      {"no distance", [](GameObject& o) { return tw::moveLocalX(o, 0, 5).speed(10); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = scene().createObject(c.name);
    const std::uint64_t start = frame();
    std::uint64_t doneAt = 0;
    c.start(o).onComplete([&] { doneAt = frame(); });
    frames(c.frames + 1);
    EXPECT_EQ(doneAt - start, std::uint64_t(c.frames));
  }

  // The distance counts from where the object stands after the delay.
  std::uint64_t doneAt = 0;
  const std::uint64_t start = frame();
  tw::moveLocalX(obj, 6, 0).speed(6).delay(0.5f).onComplete([&] { doneAt = frame(); });
  frames(10);
  obj.transform().setLocalPosition({3, 0, 0});
  frames(70);
  EXPECT_EQ(doneAt - start, 60u);
}

// World tweens land in world space, local ones in the parent's space, under a
// parent that is moved, turned and scaled.
TEST_F(TweenTest, WorldAndLocalUnderATransformedParent) {
  GameObject& parent = scene().createObject("parent");
  parent.transform().setLocalPosition({10, 0, 0});
  parent.transform().setLocalEulerAngles({0, 90, 0});
  parent.transform().setLocalScale({2, 2, 2});
  GameObject& worldMover = parent.createChild("world");
  GameObject& localMover = parent.createChild("local");
  GameObject& turner = parent.createChild("turner");

  const Vec3 worldStart = worldMover.transform().position();
  tw::moveWorld(worldMover, {10, 0, 5}, 1.0f);
  tw::moveLocal(localMover, {1, 0, 0}, 1.0f);
  tw::rotateWorldY(turner, 0, 1.0f);
  frames(30);
  // Halfway along a straight line in world space.
  expectNear(worldMover.transform().position(), (worldStart + Vec3(10, 0, 5)) / 2.0f);
  frames(30);
  expectNear(worldMover.transform().position(), {10, 0, 5});
  expectNear(worldMover.transform().localPosition(), {-2.5f, 0, 0});
  EXPECT_EQ(localMover.transform().localPosition(), Vec3(1, 0, 0));
  expectNear(localMover.transform().position(), {10, 0, -2});
  expectAngle(turner.transform().eulerAngles().y, 0);
  expectAngle(turner.transform().localEulerAngles().y, 270);
}

// Euler angles run numerically from the current angles (read in 0..360):
// 350 to 0 goes the long way round.
TEST_F(TweenTest, EulerAnglesRunNumerically) {
  obj.transform().setEulerAngles({0, 350, 0});
  tw::rotateWorld(obj, {0, 0, 0}, 1.0f);
  frames(30);
  expectAngle(obj.transform().eulerAngles().y, 175);
  frames(30);
  expectAngle(obj.transform().eulerAngles().y, 0);
}

// Single-axis tweens write only their axis, so a UI element's x and y slide
// side by side; a turn about an axis adds to the rotation it finds.
TEST_F(TweenTest, SingleAxisTweensRunSideBySide) {
  obj.transform().makeRect();
  obj.transform().setLocalPosition({0, 0, 3});
  tw::moveAnchoredX(obj, 100, 0.5f).ease(Ease::easeInOutBack);
  tw::moveAnchoredY(obj, -50, 1.0f).ease(Ease::easeInOutBack);
  obj.transform().setLocalEulerAngles({0, 0, 30});
  tw::rotateAround(obj, {0, 1, 0}, 90, 0.5f);
  frames(60);
  EXPECT_EQ(obj.transform().anchoredPosition(), Vec2(100, -50));
  EXPECT_EQ(obj.transform().localPosition().z, 3.0f);
  const Quat expected = angleAxis(90, {0, 1, 0}) * quatFromEuler({0, 0, 30});
  EXPECT_NEAR(std::abs(glm::dot(obj.transform().rotation(), expected)), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace vl
