#pragma once
// A running engine with a fixed 60 fps clock and an empty scene to build in,
// with the platform systems a test names (none unless it names some).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/os/platform_systems.h"

namespace vl::test {

class EngineTest : public ::testing::Test {
 protected:
  // `taskWorkers` 0: the pool is sized from the hardware, as in the game.
  explicit EngineTest(PlatformOptions platform = {}, int taskWorkers = 0)
      : journal(), engine(FrameClock::fixed(1.0 / 60.0), taskWorkers), systems(engine, platform) {}
  explicit EngineTest(int taskWorkers) : EngineTest(PlatformOptions{}, taskWorkers) {}
  Scene& scene() { return engine.activeScene(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame();
  }
  // Runs frames until `done()` holds, for background tasks; false when it
  // still does not after a generous amount of real time.
  bool framesUntil(const std::function<bool()>& done, double seconds = 30) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      engine.runFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  // Declared before the engine, so scenes that write to it while ending at
  // tear-down still find it.
  std::vector<std::string> journal;
  Engine engine;
  PlatformSystems systems;
};

// Records lifecycle calls into a shared journal: "name:step".
class Journal : public Component {
 public:
  Journal(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }

 private:
  void note(const char* step) { log_.push_back(name_ + ":" + step); }
  std::vector<std::string>& log_;
  std::string name_;
};

}  // namespace vl::test
