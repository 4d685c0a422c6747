#pragma once
// Frame time and total time of the running game.
//
// The loop takes either a real clock (wall time between frames, clamped so a
// stall never jumps the game by more than a tenth of a second) or a fixed
// simulated frame time (tests and headless runs), in which total time is the
// frame count times the frame time, so long runs do not drift.
#include <chrono>
#include <cstdint>

namespace vl {

struct Time {
  float deltaTime = 0;     // seconds since the previous frame
  double time = 0;         // seconds since the game started
  std::uint64_t frame = 0; // frames completed before this one
};

class FrameClock {
 public:
  static FrameClock real();
  static FrameClock fixed(double frameSeconds);

  // Moves to the next frame.
  void tick(Time& t);
  bool isFixed() const { return fixed_ > 0; }
  double fixedStep() const { return fixed_; }

 private:
  double fixed_ = 0;
  std::chrono::steady_clock::time_point last_{};
  bool first_ = true;
};

}  // namespace vl
