#pragma once
// Frame timings of a run, written by `--stats FILE` at exit as JSON: the frame
// count; the median, 99th percentile and maximum (milliseconds) of every step
// of the engine's frame (engine.h), keyed by its name, with the render step
// split into "render_submission" and "gl_wait", and of whole frames
// ("frame"); our own share of each frame ("own_share": every step except the
// GL wait) with the index and heaviest step of the worst frame; the worst
// frames themselves ("worst_frames", heaviest first); the own share of every
// frame in order ("own_share_by_frame"); the wall-clock time the
// first frame was finished ("first_frame_end_unix_s", so a launcher can tell
// how long the first picture took from its start); the peak resident
// memory, of the whole run ("peak_resident_bytes") and of each scene that ran
// ("peak_resident_by_scene": the most resident from the end of the scene
// before it to its own end, so a scene's build counts for it, with what the
// scene before it left behind; a scene visited again keeps its highest).
//
// Input is the app's event pump and the automation driver's step plus the
// engine's input hooks: all of it is work the frame thread does for input.
//
// The renderer reports how its share of a frame splits between our own work
// (culling, batching, submission) and waiting in the GL driver through
// `renderTimings()`, reset by the app at the start of every frame.
#include <array>
#include <string>
#include <string_view>
#include <utility>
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
  // `beforeFrameMs`: the frame thread's work for this frame outside the
  // engine's frame (event pump, automation step), booked as input.
  void record(const FrameTimings& engineTimings, const RenderTimings& render, double wholeFrameMs,
              double beforeFrameMs = 0);
  // The scene the frame just recorded ended in; and the scene ending now, in
  // the engine's sceneEnded hook: its peak is taken and the system's
  // high-water mark set back to what is resident now, for the next scene.
  // Nothing is taken before the first frame (the engine's empty scene).
  void recordScene(std::string_view scene);
  void sceneEnded(std::string_view scene);
  std::size_t frames() const { return whole_.size(); }
  static PhaseSummary summary(const std::vector<double>& samples);
  std::string json() const;
  bool writeJson(const std::string& file) const;

  // One frame's own share and the step that took most of it.
  struct Worst {
    std::size_t frame = 0;
    double ownMs = 0;
    std::string_view phase;
    double phaseMs = 0;
  };
  // The `count` frames with the largest own share, largest first.
  std::vector<Worst> worstFrames(std::size_t count) const;

 private:
  struct Sample {
    std::array<double, kFramePhaseCount> ms{};  // the render step without GL's wait
    double glWait = 0;
  };
  static double ownShare(const Sample& s);
  std::vector<Sample> samples_;
  std::vector<double> whole_;
  double firstFrameEndUnixSeconds_ = 0;
  using ScenePeaks = std::vector<std::pair<std::string, std::size_t>>;  // in the order scenes first ran
  static void creditPeak(ScenePeaks& peaks, std::string_view scene, std::size_t bytes);
  ScenePeaks sceneResident_;
  std::string currentScene_;
  std::size_t earlierPeak_ = 0;  // the highest mark before the last reset
};

// Peak resident memory of this process, in bytes (0 when unknown).
std::size_t peakResidentBytes();
// The high-water mark of resident memory since the start or the last
// resetResidentPeak(), in bytes (0 when unknown); the reset sets it to what
// is resident now, and is false where the system offers none.
std::size_t residentPeakBytes();
bool resetResidentPeak();

}  // namespace vl
