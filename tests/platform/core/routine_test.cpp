/*
 * Checks when coroutine routines resume and what ends them, by stepping the fixture's engine a
 * counted number of frames and comparing a log or a counter. The small routines at the top append
 * to a log the test owns; a component starts them, and they run at once up to their first wait.
 * Later tests stop routines by deactivating, destroying or leaving the scene, then look at the
 * engine's routine count. The last test covers calls made by name after a delay.
 */
#include <gtest/gtest.h>

#include "platform/support/engine_fixture.h"
#include "platform/os/log.h"

using namespace vl;
using vl::test::EngineTest;

namespace {

struct Host : Component {};

// The coroutine keeps a reference to the log, not a copy, so the log must outlive the routine.
Routine waits(std::vector<std::string>& log, float seconds) {
  log.push_back("begin");
  co_await waitSeconds(seconds);
  log.push_back("after wait");
  co_await nextFrame();
  log.push_back("after frame");
  co_await endOfFrame();
  log.push_back("end of frame");
}

Routine child(std::vector<std::string>& log) {
  log.push_back("child");
  co_await nextFrame();
  log.push_back("child done");
}

Routine parent(std::vector<std::string>& log) {
  co_await child(log);
  log.push_back("parent resumes");
}

}  // namespace

TEST_F(EngineTest, RoutineWaitsFollowTheFrames) {
  struct Case {
    float seconds;
    int framesUntilWaitEnds;  // at 60 fps
  };
  // At 60 frames a second 0.05 s is 3 frames and 1 s is 60. A wait of zero still costs one frame.
  for (Case c : {Case{0.0f, 1}, Case{1.0f / 60.0f, 1}, Case{0.05f, 3}, Case{1.0f, 60}}) {
    std::vector<std::string> log;
    Host& host = scene().createObject("host").addComponent<Host>();
    host.startRoutine(waits(log, c.seconds));
    EXPECT_EQ(log, std::vector<std::string>{"begin"}) << "a routine runs at once up to its first wait";
    int n = 0;
    while (log.size() < 2 && n < 1000) frames(1), ++n;
    EXPECT_EQ(n, c.framesUntilWaitEnds) << "wait " << c.seconds;
    EXPECT_EQ(log.size(), 2u) << "a wait ends in exactly one frame";
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "after wait", "after frame", "end of frame"}))
        << "end of frame resumes in the same frame, after drawing";
    host.gameObject().destroy();
    frames(1);
  }
}

TEST_F(EngineTest, RoutinesStopOnDeactivationAndDestruction) {
  int ticks = 0;
  auto counter = [](int& n) -> Routine {
    for (;;) {
      ++n;
      co_await nextFrame();
    }
  };
  GameObject& panel = scene().createObject("panel");
  Host& host = panel.createChild("child").addComponent<Host>();
  host.startRoutine(counter(ticks));
  frames(2);
  // One tick comes from startRoutine itself and one from each of the two frames.
  EXPECT_EQ(ticks, 3);
  // Switched off and on with no frame between, so the stop has to happen at the deactivation
  // itself; a check made once per frame would miss it.
  panel.setActive(false);
  panel.setActive(true);
  frames(3);
  EXPECT_EQ(ticks, 3) << "deactivating an ancestor stops the routine for good";

  host.startRoutine(counter(ticks));
  host.setEnabled(false);
  frames(1);
  // From 3, the new start adds one tick and the frame run while disabled adds another.
  EXPECT_EQ(ticks, 5) << "disabling a component does not stop its routines";
  panel.destroy();
  frames(3);
  EXPECT_EQ(ticks, 6) << "runs until its object is taken apart at the end of the frame";
  EXPECT_EQ(engine.routines().size(), 0u);
}

TEST_F(EngineTest, AwaitedRoutineRunsToItsEndFirst) {
  std::vector<std::string> log;
  scene().createObject("host").addComponent<Host>().startRoutine(parent(log));
  EXPECT_EQ(log, std::vector<std::string>{"child"});
  frames(1);
  // The parent goes on in the same frame in which its child ends; no extra frame is spent on the
  // handover.
  EXPECT_EQ(log, (std::vector<std::string>{"child", "child done", "parent resumes"}));
}

TEST_F(EngineTest, RoutinesEndWithTheirScene) {
  int ticks = 0;
  engine.registerScene({0, "a", [&](Scene& s) {
                          s.createObject("host").addComponent<Host>();
                        }});
  engine.registerScene({1, "b", [](Scene&) {}});
  engine.loadScene(0);
  struct Local {
    int* n;
    // Runs when the suspended coroutine's frame is destroyed, as the endless loop has no other way
    // out. A total of exactly 100 means it ran once.
    ~Local() { *n += 100; }
  };
  auto r = [](int& n) -> Routine {
    Local l{&n};
    for (;;) co_await nextFrame();
  };
  scene().find("host")->getComponent<Host>()->startRoutine(r(ticks));
  frames(1);
  engine.loadScene(1);
  EXPECT_EQ(ticks, 100) << "the routine's locals are destroyed when its scene ends";
  EXPECT_EQ(engine.routines().size(), 0u);
}

TEST_F(EngineTest, DelayedCallsByNameRepeatAndCancel) {
  std::vector<std::string> log;
  struct Caller : Component {
    std::vector<std::string>* log;
    void awake() override {
      // The lambda reads log through this when it is called, not when it is bound, so the pointer
      // may be set after the component was added.
      bind("ZoomIn", [this] { log->push_back("ZoomIn"); });
      bind("Blink", [this] { log->push_back("Blink"); });
    }
  };
  Caller& c = scene().createObject("cam").addComponent<Caller>();
  c.log = &log;
  c.invoke("ZoomIn", 0);
  EXPECT_TRUE(log.empty());
  c.invokeRepeating("Blink", 0.5f, 0.5f);
  EXPECT_TRUE(c.isInvoking("Blink"));
  frames(1);
  EXPECT_EQ(log, std::vector<std::string>{"ZoomIn"}) << "a zero delay waits for the next frame";
  frames(59);
  // 60 frames have run since the call, which is 1 s, so Blink fired at 0.5 s and at 1.0 s.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Blink"), 2);
  c.cancelInvoke("Blink");
  frames(60);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Blink"), 2);
  EXPECT_TRUE(vl::log::contains("[Invoke] Blink"));
}
