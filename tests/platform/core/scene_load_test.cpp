/*
 * Checks when a scene load takes effect and what lives through it. Asked for outside a frame, a
 * load builds the new scene within the call; asked for inside one, it waits until that frame has
 * rendered, and only the scene's prepare step runs at once. The tests register small scenes whose
 * builders and components leave traces in flags, counters or a list of steps, then compare those
 * traces after running single frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/support/engine_fixture.h"

using namespace vl;
using vl::test::EngineTest;

namespace {

// seenByNewScene is -1 until a Reader wakes, then 1 or 0 for the value of shoeRack it found.
struct Flags {
  bool shoeRack = true;
  int seenByNewScene = -1;
};
Flags gFlags;

// Requests a load and writes a flag after the request, in the same step.
class Leaver : public Component {
 public:
  void awake() override {
    bind("exit", [this] {
      engine().loadScene(0);
      // Had the load built the new scene inside the call above, Reader would have woken before
      // this write and recorded 1 instead of 0.
      gFlags.shoeRack = false;
    });
  }
};

class Reader : public Component {
 public:
  void awake() override { gFlags.seenByNewScene = gFlags.shoeRack ? 1 : 0; }
};

}  // namespace

TEST_F(EngineTest, LoadRequestedInAStepTakesEffectAfterTheFrameAndSeesLaterWrites) {
  // The flags are global and outlive a test, so they start fresh here.
  gFlags = {};
  int updatesAfterRequest = 0;
  struct Counter : Component {
    int* n;
    explicit Counter(int* n) : n(n) {}
    void update() override { ++*n; }
  };
  engine.registerScene({0, "home", [](Scene& s) { s.createObject("camera").addComponent<Reader>(); }});
  engine.registerScene({1, "", [&](Scene& s) {
                          s.createObject("camera").addComponent<Leaver>();
                          s.createObject("counter").addComponent<Counter>(&updatesAfterRequest);
                        }});
  engine.loadScene(1);
  gFlags.seenByNewScene = -1;
  frames(1);
  Leaver* leaver = scene().find("camera")->getComponent<Leaver>();
  // Drops the update counted in the frame before, so that only the frame with the request counts.
  updatesAfterRequest = 0;
  // The request is made from inside a frame, as a button press would be.
  struct Presser : Component {
    Leaver* target;
    explicit Presser(Leaver* t) : target(t) {}
    void update() override { target->call("exit"); }
  };
  scene().createObject("finger").addComponent<Presser>(leaver);
  frames(1);
  EXPECT_EQ(updatesAfterRequest, 1) << "the old scene finishes the frame it requested the load in";
  EXPECT_EQ(scene().name(), "home");
  EXPECT_EQ(gFlags.seenByNewScene, 0) << "a flag written after the request is seen by the new scene";
}

TEST_F(EngineTest, KeptObjectsSurviveLoadsAndUnknownScenesAreIgnored) {
  engine.registerScene({0, "home", [](Scene& s) { s.createObject("music"); }});
  engine.registerScene({3, "", [](Scene& s) { s.createObject("hub"); }});
  engine.registerScene({-1, "Store", [](Scene& s) { s.createObject("store"); }});
  engine.loadScene(0);
  engine.keepAcrossLoads(*scene().find("music"));
  // Keeping an object moves it to the persistent scene, so it is looked up there; the reference
  // then tells after two more loads whether it is still alive.
  Ref<GameObject> music = engine.persistentScene().find("music");
  engine.loadScene("Store");
  EXPECT_EQ(scene().name(), "Store");
  engine.loadScene(3);
  EXPECT_NE(scene().find("hub"), nullptr);
  EXPECT_TRUE(music);
  // Neither an unknown index nor an unknown name ends the current scene, so hub is still found
  // afterwards.
  engine.loadScene(42);
  engine.loadScene("nowhere");
  EXPECT_NE(scene().find("hub"), nullptr);
}

// A scene's prepare runs where its load is asked for inside a frame (by index
// or by name), so the rest of that frame overlaps what it starts; a load
// outside a frame builds at once and has nothing to overlap.
TEST_F(EngineTest, APreparedSceneStartsWhenItsLoadIsAskedForInAFrame) {
  std::vector<std::string> steps;
  engine.registerScene({0, "home", [&](Scene&) { steps.push_back("build home"); }});
  engine.registerScene({1, "room", [&](Scene&) { steps.push_back("build room"); },
                        [&] { steps.push_back("prepare room"); }});
  engine.loadScene(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"build room"}));

  std::function<void()> ask;
  const HookId input = engine.addHook(Phase::input, [&] {
    // Empties ask before calling it, so the load is requested in one frame only.
    if (ask) std::exchange(ask, nullptr)();
  });
  const HookId render = engine.addHook(Phase::render, [&] { steps.push_back("render"); });
  for (const std::function<void()>& load : std::initializer_list<std::function<void()>>{
           [&] { engine.loadScene(1); }, [&] { engine.loadScene("room"); }}) {
    steps.clear();
    ask = load;
    frames(1);
    // Rendering between the two steps shows that prepare runs at the request while the build waits
    // for the frame's end.
    EXPECT_EQ(steps, (std::vector<std::string>{"prepare room", "render", "build room"}));
  }
  steps.clear();
  ask = [&] { engine.loadScene(0); };
  frames(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"render", "build home"})) << "a scene without one just builds";
  // The hooks hold references to this test's locals, while the engine belongs to the fixture and
  // outlives them.
  engine.removeHook(input);
  engine.removeHook(render);
}
