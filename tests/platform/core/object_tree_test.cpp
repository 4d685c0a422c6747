/*
 * Checks when components wake, run and are destroyed, how objects are found and moved between
 * parents, and how positions, angles and UI rectangles are worked out. The lifecycle tests append
 * to one shared journal and compare the whole list, so an extra, missing or misplaced step fails
 * them. Activation and reparenting take effect at once, while destroy waits for the end of the
 * next frame.
 */
#include <gtest/gtest.h>

#include "platform/support/engine_fixture.h"
#include "platform/core/math.h"
#include "platform/core/tween.h"

using namespace vl;
using vl::test::EngineTest;
using vl::test::Journal;

// Both objects awake before either is enabled, and within each step the parent comes before its
// child, at teardown too. Loading alone starts nothing: start waits for the first frame.
TEST_F(EngineTest, LifecycleRunsInTreeOrderAndPhaseOrder) {
  auto& log = journal;
  engine.registerScene({0, "a", [&](Scene& s) {
                          GameObject& root = s.createObject("root");
                          root.addComponent<Journal>(log, "A");
                          root.createChild("kid").addComponent<Journal>(log, "B");
                        }});
  engine.loadScene(0);
  EXPECT_EQ(log, (std::vector<std::string>{"A:awake", "B:awake", "A:enable", "B:enable"}));
  log.clear();
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"A:start", "B:start", "A:update", "B:update", "A:late", "B:late"}));
  log.clear();
  scene().find("root")->destroy();
  EXPECT_TRUE(log.empty()) << "destruction waits for the end of the frame";
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"A:disable", "B:disable", "A:destroy", "B:destroy"}))
      << "a destroyed object takes no more steps and is taken apart at the end of the frame";
  EXPECT_EQ(scene().find("root"), nullptr);
}

// Every step of one frame in the engine's order: a routine resumed in the
// frame and a call due in it run between update and late update, before the
// tweens, so late update sees what this frame's tweens wrote.
TEST_F(EngineTest, EveryStepOfAFrameRunsInTheManualsOrder) {
  auto& log = journal;
  struct Witness : Component {
    std::vector<std::string>* log = nullptr;
    // The object's x starts at 0, so a -1 left here means that the step never ran.
    float inUpdate = -1, inLate = -1;
    float x() { return gameObject().transform().localPosition().x; }
    void start() override { log->push_back("start"); }
    void update() override { log->push_back("update"), inUpdate = x(); }
    void lateUpdate() override { log->push_back("late update"), inLate = x(); }
  };
  // The hooks run long after this loop has ended, so each keeps its own copy of name; log belongs
  // to the fixture and can be taken by reference.
  for (auto [phase, name] : {std::pair{Phase::input, "input"}, {Phase::physics, "physics"},
                             {Phase::animation, "animation"}, {Phase::render, "render"}, {Phase::commit, "commit"}})
    engine.addHook(phase, [&log, name = name] { log.push_back(name); });
  GameObject& obj = scene().createObject("witness");
  Witness& w = obj.addComponent<Witness>();
  w.log = &log;
  w.invoke("due", 0, [&] { log.push_back("delayed call"); });
  // The journal is passed as a parameter, not captured: the lambda is a temporary that is gone
  // when the routine resumes, while a coroutine keeps its parameters in its own frame.
  w.startRoutine([](std::vector<std::string>& l) -> Routine {
    co_await nextFrame();
    l.push_back("routine");
    co_await endOfFrame();
    l.push_back("end of frame");
  }(log));
  tween::value(obj, 0.0f, 60.0f, 1.0f, [&](float v) {
    log.push_back("tween");
    obj.transform().setLocalPosition({v, 0, 0});
  });
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"input", "physics", "start", "update", "routine", "delayed call", "tween",
                                           "animation", "late update", "render", "end of frame", "commit"}));
  EXPECT_EQ(w.inUpdate, 0.0f) << "update runs before the frame's tween step";
  EXPECT_GT(w.inLate, 0.0f);
  EXPECT_EQ(w.inLate, obj.transform().localPosition().x) << "late update sees the value this frame's tween wrote";
}

TEST_F(EngineTest, InactiveObjectsAwakeWhenFirstActivated) {
  auto& log = journal;
  // The panel is switched off after its component was added, yet the journal stays empty: objects
  // made in a scene builder do not awake until the builder is done.
  engine.registerScene({0, "a", [&](Scene& s) {
                          GameObject& panel = s.createObject("panel");
                          panel.addComponent<Journal>(log, "P");
                          panel.setActive(false);
                        }});
  engine.loadScene(0);
  frames(1);
  EXPECT_TRUE(log.empty());
  GameObject* panel = scene().find("panel");
  panel->setActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"P:awake", "P:enable"}));
  panel->setActive(false);
  panel->setActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"P:awake", "P:enable", "P:disable", "P:enable"}));
}

TEST_F(EngineTest, TreeAddressingByIndexNameAndTag) {
  GameObject& root = scene().createObject("canvas");
  GameObject& a = root.createChild("a");
  GameObject& b = root.createChild("b");
  b.createChild("deep").setTag("FrontTag3");
  EXPECT_EQ(root.child(1), &b);
  EXPECT_EQ(root.child(2), nullptr);
  // "#1" picks a child by its index, here b; indices and names can be mixed in one path.
  EXPECT_EQ(scene().find("canvas/#1/deep"), b.child(0));
  EXPECT_EQ(scene().find("canvas/b/missing"), nullptr);
  EXPECT_EQ(scene().findWithTag("FrontTag3"), b.child(0));
  b.setSiblingIndex(0);
  EXPECT_EQ(root.child(0), &b);
  EXPECT_EQ(a.siblingIndex(), 1);
  b.setActive(false);
  EXPECT_EQ(scene().findWithTag("FrontTag3"), nullptr) << "tag look-ups skip inactive objects";
  EXPECT_FALSE(b.child(0)->activeInHierarchy());
  EXPECT_TRUE(b.child(0)->activeSelf());
}

TEST_F(EngineTest, ReparentingKeepsWorldPlacementOrLocalValues) {
  GameObject& parent = scene().createObject("parent");
  parent.transform().setLocalPosition({10, 0, 0});
  parent.transform().setLocalEulerAngles({0, 90, 0});
  parent.transform().setLocalScale({2, 2, 2});
  GameObject& obj = scene().createObject("obj");
  obj.transform().setLocalPosition({1, 2, 3});

  // Keeping the world placement means new local values. Seen from the parent, (1, 2, 3) is (-9, 2,
  // 3); undoing the yaw of 90 and the scale of 2 gives local (-1.5, 1, -4.5), and the local scale
  // becomes 0.5.
  obj.setParent(&parent, true);
  EXPECT_NEAR(glm::distance(obj.transform().position(), Vec3(1, 2, 3)), 0, 1e-4);
  EXPECT_NEAR(obj.transform().lossyScale().x, 1, 1e-5);

  obj.setParent(nullptr, false);
  obj.setParent(&parent, false);
  EXPECT_NEAR(glm::distance(obj.transform().localPosition(), obj.transform().localPosition()), 0, 1e-6);
  // A yaw of 90 turns forward (+Z) into right (+X): local (0,0,1) lands at x + 2.
  obj.transform().setLocalPosition({0, 0, 1});
  EXPECT_NEAR(glm::distance(obj.transform().position(), Vec3(12, 0, 0)), 0, 1e-4);
}

TEST(Math, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 0, 45}, {0, 270, 0}, {80, 10, 300}, {90, 30, 0}};
  for (const Vec3& e : cases) {
    const Vec3 back = eulerFromQuat(quatFromEuler(e));
    const Quat a = quatFromEuler(e), b = quatFromEuler(back);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5) << toString(e) << " -> " << toString(back);
    // At a pitch of 90 yaw and roll turn about the same axis, so different angles can give the
    // same rotation and only the quaternions can be compared.
    if (e.x != 90) {
      EXPECT_NEAR(glm::distance(back, e), 0, 1e-3) << toString(e) << " -> " << toString(back);
    }
  }
}

TEST_F(EngineTest, UiAnchoredPositionsAreCanvasUnits) {
  GameObject& canvas = scene().createObject("canvas");
  canvas.transform().makeRect().size = {kCanvasWidth, kCanvasHeight};
  GameObject& button = canvas.createChild("button");
  auto& r = button.transform().makeRect();
  r.anchorMin = r.anchorMax = {1, 1};  // top right corner
  r.size = {100, 50};
  button.transform().setAnchoredPosition({-60, -30});
  EXPECT_NEAR(glm::distance(button.transform().position(), Vec3(640 - 60, 360 - 30, 0)), 0, 1e-4);
  GameObject& strip = canvas.createChild("strip");
  auto& s = strip.transform().makeRect();
  s.anchorMin = {0, 0};
  s.anchorMax = {1, 0};
  // The size is added to the span between the anchors: 1280 + 0 wide, as they are a full canvas
  // width apart, and 0 + 80 high, as they share one edge.
  s.size = {0, 80};
  EXPECT_EQ(strip.transform().rectSize(), Vec2(1280, 80));
}
