#pragma once
// Frame timings of a run, written by `--stats FILE` at exit as JSON: the frame
// count, the median, 99th percentile and maximum of each frame phase and of
// whole frames (milliseconds), and the peak resident memory.
//
// The renderer reports how its share of a frame splits between our own work
// (culling, batching, submission) and waiting in the GL driver through
// `renderTimings()`, reset by the app at the start of every frame.
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace vl {

struct RenderTimings {
  double submission = 0;  // ms of our own render work this frame
  double glWait = 0;      // ms spent in the driver (finish, swap, read-back)
};
RenderTimings& renderTimings();

struct PhaseSummary {
  double median = 0, p99 = 0, max = 0;
};

class FrameStats {
 public:
  void record(const FrameTimings& engineTimings, const RenderTimings& render, double wholeFrameMs);
  std::size_t frames() const { return update_.size(); }
  PhaseSummary summary(const std::vector<double>& samples) const;
  std::string json() const;
  bool writeJson(const std::string& file) const;

 private:
  std::vector<double> tasks_, update_, routinesTweens_, submission_, glWait_, whole_;
};

// Peak resident memory of this process, in bytes (0 when unknown).
std::size_t peakResidentBytes();

}  // namespace vl
