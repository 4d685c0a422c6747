// Pointer presses on 3D shapes, seen through the main camera of a running
// engine, and the UI in front blocking them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/input/physics.h"
#include "platform/ui/screen.h"
#include "platform/os/platform_systems.h"

namespace vl {
namespace {

// Writes each callback as a word into a list owned by the test. It holds a reference, so the list
// must outlive the callbacks.
class PressLog : public Component, public PointerListener3D {
 public:
  explicit PressLog(std::vector<std::string>& log) : log_(log) {}
  void onPointerDown() override { log_.push_back("down"); }
  void onPointerDrag() override { log_.push_back("drag"); }
  void onPointerUp() override { log_.push_back("up"); }
  void onPointerUpAsButton() override { log_.push_back("button"); }

 private:
  std::vector<std::string>& log_;
};

// Per frame: what the driver injects before it.
using Frame = std::function<void(Input&)>;

// A key of 2 x 2 units in the middle of the screen, 10 units in front of a
// perspective main camera; a second key to its right.
std::vector<std::string> play(const std::vector<Frame>& frames, std::function<bool(Vec2)> ui = nullptr) {
  // Set before the engine runs, since the pixel positions below are meant for this size.
  screen() = Screen{1280, 720};
  std::vector<std::string> log;
  // Each frame advances by a fixed 1/60 s, so a run does not depend on the speed of the machine.
  Engine engine(FrameClock::fixed(1.0 / 60));
  const PlatformSystems systems(engine, {.input = true});
  // Set on every call, also to the null default, so that a panel from an earlier call does not
  // block this one.
  setUiBlocksPointer(std::move(ui));
  GameObject& cam = engine.activeScene().createObject("Main Camera");
  // The tag is what makes this the main camera; without it presses reach no shape, as the last
  // test shows.
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 0, -10});
  cam.addComponent<Camera>();
  GameObject& key = engine.activeScene().createObject("key");
  key.addComponent<BoxCollider>().size = {2, 2, 2};
  key.addComponent<PressLog>(log);
  GameObject& other = engine.activeScene().createObject("other");
  other.transform().setPosition({4, 0, 0});
  other.addComponent<BoxCollider>().size = {2, 2, 2};
  std::vector<std::string> otherLog;
  other.addComponent<PressLog>(otherLog);
  for (const Frame& f : frames) {
    // Events go in before the frame runs, so each entry of `frames` is seen by exactly one frame.
    f(input());
    engine.runFrame();
  }
  // The second key's words are added after the run. The result is therefore grouped by key and
  // does not show how calls to the two keys interleave in time.
  for (const auto& s : otherLog) log.push_back("other:" + s);
  return log;
}

// Pixels from the bottom left: the middle of the screen, a point on the right key and one clear of
// both.
const Vec2 kOnKey{640, 360}, kOnOther{640 + 260, 360}, kBeside{100, 100};

TEST(PhysicsPointerTest, PressesReachTheShapeUnderThePointer) {
  using Log = std::vector<std::string>;
  struct Case {
    const char* what;
    std::vector<Frame> frames;
    Log expected;
  };
  // The expected lists hold these rules: the key that took the press hears the drag and the up
  // wherever the pointer goes, and "button" comes only if it lifts over that key. A drag is told
  // in each later frame the pointer is held, even one without movement, but not in the frame of
  // the press or the lift.
  const std::vector<Case> cases{
      {"tap",
       {[](Input& in) { in.injectPointerDown(kOnKey); }, [](Input& in) { in.injectPointerUp(kOnKey); }},
       {"down", "up", "button"}},
      {"drag off the key before lifting",
       {[](Input& in) { in.injectPointerDown(kOnKey); }, [](Input& in) { in.injectPointerMove(kOnOther); },
        [](Input&) {}, [](Input& in) { in.injectPointerUp(kOnOther); }},
       {"down", "drag", "drag", "up"}},
      {"pressed beside, lifted on the key",
       {[](Input& in) { in.injectPointerDown(kBeside); }, [](Input& in) { in.injectPointerMove(kOnKey); },
        [](Input& in) { in.injectPointerUp(kOnKey); }},
       {}},
      {"down and up before one frame",
       {[](Input& in) {
         // Both events fall into one frame, which must still tell the full tap, in order and
         // without a drag.
         in.injectPointerDown(kOnKey);
         in.injectPointerUp(kOnKey);
       }},
       {"down", "up", "button"}},
      {"lift and press the other key before one frame",
       {[](Input& in) { in.injectPointerDown(kOnKey); },
        [](Input& in) {
          // The first key hears its up but no "button", although the pointer lifted on it: by the
          // time the frame runs, the pointer is already on the other key.
          in.injectPointerUp(kOnKey);
          in.injectPointerDown(kOnOther);
        },
        [](Input& in) { in.injectPointerUp(kOnOther); }},
       {"down", "up", "other:down", "other:up", "other:button"}},
      {"a finger presses like the mouse",
       {[](Input& in) { in.injectTouches(std::vector{FingerPoint{3, kOnKey}}); },
        [](Input& in) { in.injectTouches({}); }},
       {"down", "up", "button"}},
  };
  // play() builds a new engine and scene for each case, so a press left open in one cannot reach
  // the next.
  for (const Case& c : cases) EXPECT_EQ(play(c.frames), c.expected) << c.what;
}

TEST(PhysicsPointerTest, UiInFrontBlocksWhatLiesBehind) {
  const std::vector<Frame> tapKey{[](Input& in) { in.injectPointerDown(kOnKey); },
                                  [](Input& in) { in.injectPointerUp(kOnKey); }};
  const std::vector<Frame> tapOther{[](Input& in) { in.injectPointerDown(kOnOther); },
                                    [](Input& in) { in.injectPointerUp(kOnOther); }};
  // A panel over the left half of the screen.
  auto leftPanel = [](Vec2 px) { return px.x < 700; };
  // The key's pixel has x 640, below 700, so the panel covers it; the other key's x is 900 and
  // stays free.
  EXPECT_EQ(play(tapKey, leftPanel), std::vector<std::string>{});
  EXPECT_EQ(play(tapOther, leftPanel), (std::vector<std::string>{"other:down", "other:up", "other:button"}));
}

TEST(PhysicsPointerTest, NothingIsPressedWithoutAMainCamera) {
  // Builds its own scene because play() tags its camera.
  screen() = Screen{1280, 720};
  std::vector<std::string> log;
  Engine engine(FrameClock::fixed(1.0 / 60));
  const PlatformSystems systems(engine, {.input = true});
  engine.activeScene().createObject("cam").addComponent<Camera>();  // untagged
  GameObject& key = engine.activeScene().createObject("key");
  key.addComponent<BoxCollider>();
  key.addComponent<PressLog>(log);
  input().injectPointerDown(kOnKey);
  engine.runFrame();
  // The release is played too, so that a stray up or button would show in the log as well as a
  // down.
  input().injectPointerUp(kOnKey);
  engine.runFrame();
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace vl
