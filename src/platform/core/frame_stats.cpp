/*
 * Keeps one sample of step times for each recorded frame and turns them into a JSON report. record
 * separates GL's wait from the render step, so that the sum of a sample's steps is the program's
 * own share; the summaries and the list of worst frames are computed from these samples when the
 * report is built. Memory is followed by scene: when one ends, the system's high-water mark is
 * credited to it and reset, so that the next scene is measured from its own level. The highest
 * mark seen before a reset is kept aside for the overall peak.
 */
#include "platform/core/frame_stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/core/startup_marks.h"
#include "platform/os/log.h"

namespace vl {

namespace {
// The render step is reported without GL's wait, under its own name.
std::string_view stepName(FramePhase p) { return p == FramePhase::render ? "render_submission" : framePhaseName(p); }
}  // namespace

// One object for the whole process, handed out by reference, so a writer and a reader share the
// same numbers.
RenderTimings& renderTimings() {
  static RenderTimings t;
  return t;
}

void FrameStats::record(const FrameTimings& e, const RenderTimings& r, double wholeFrameMs, double beforeFrameMs) {
  Sample s;
  s.ms = e.ms;
  // Time spent before the frame is added to the input step and to the whole frame alike, so the
  // two stay comparable.
  s.ms[static_cast<std::size_t>(FramePhase::input)] += beforeFrameMs;
  // The render step holds GL's wait; what is left of it is ours.
  double& render = s.ms[static_cast<std::size_t>(FramePhase::render)];
  // The cap keeps the render step from going negative: a 6 ms step with a 4 ms wait leaves 2 ms,
  // and one with an 8 ms wait is booked as 6 ms of wait and 0 of its own.
  s.glWait = std::min(render, r.glWait);
  render -= s.glWait;
  // Must come before the push_back below, since an empty list is what marks the first frame. It
  // uses the system clock because the report gives this moment in Unix time.
  if (samples_.empty())
    firstFrameEndUnixSeconds_ =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  samples_.push_back(s);
  whole_.push_back(wholeFrameMs + beforeFrameMs);
}

double FrameStats::ownShare(const Sample& s) {
  double sum = 0;
  for (double v : s.ms) sum += v;
  return sum;
}

PhaseSummary FrameStats::summary(const std::vector<double>& samples) {
  if (samples.empty()) return {};
  std::vector<double> s = samples;
  std::sort(s.begin(), s.end());
  // Picks the nearest rank without interpolation. With 100 samples the median is s[50] (0.5 * 99 +
  // 0.5) and the 99th percentile s[98]; with 10 samples the latter is s[9], the same as the
  // maximum.
  auto at = [&](double q) { return s[std::min(s.size() - 1, static_cast<std::size_t>(q * (s.size() - 1) + 0.5))]; };
  return {at(0.5), at(0.99), s.back()};
}

std::vector<FrameStats::Worst> FrameStats::worstFrames(std::size_t count) const {
  std::vector<Worst> all;
  all.reserve(samples_.size());
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    const Sample& s = samples_[i];
    // The position in the array is the FramePhase value, and on a tie the earlier step is named.
    const auto heaviest = std::max_element(s.ms.begin(), s.ms.end());
    all.push_back({i, ownShare(s), stepName(static_cast<FramePhase>(heaviest - s.ms.begin())), *heaviest});
  }
  // The cap keeps the partial sort's middle iterator inside the list when there are fewer frames
  // than asked for. Only the first count entries come out sorted, and the rest are cut off.
  count = std::min(count, all.size());
  std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count), all.end(),
                    [](const Worst& a, const Worst& b) { return a.ownMs > b.ownMs; });
  all.resize(count);
  return all;
}

std::size_t peakResidentBytes() {
  // A failed query gives 0, which drops out wherever the larger of several peaks is taken.
  rusage u{};
  if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
  return static_cast<std::size_t>(u.ru_maxrss) * 1024;  // Linux reports KiB
}

std::size_t residentPeakBytes() {
  // The label is six characters long, and strtoull skips the blanks after it: "VmHWM: 2048 kB"
  // gives 2097152 bytes. Without such a line the getrusage figure stands in.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::strtoull(line.c_str() + 6, nullptr, 10) * 1024;  // in kB
  return peakResidentBytes();
}

bool resetResidentPeak() {
  // Linux: "5" sets the mark back to the resident size.
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  // The write sits in the stream's buffer until now, so a refusal by the system shows only after
  // the flush.
  clear.flush();
  return bool(clear);
}

void FrameStats::recordScene(std::string_view scene) {
  if (currentScene_ != scene) currentScene_.assign(scene);
}

void FrameStats::sceneEnded(std::string_view scene) {
  // A scene that ends before any frame was recorded gets no entry, and the mark is not reset.
  if (frames() == 0) return;
  // The peak has to be read before the reset wipes it. Should the reset fail, the mark carries
  // over and the next scene's figure includes this one's.
  const std::size_t peak = residentPeakBytes();
  creditPeak(sceneResident_, scene, peak);
  earlierPeak_ = std::max(earlierPeak_, peak);
  resetResidentPeak();
}

// A scene that runs twice keeps a single entry with the higher peak: 200 MB and then 150 MB stays
// 200 MB. Entries stand in the order in which scenes were first credited.
void FrameStats::creditPeak(ScenePeaks& peaks, std::string_view scene, std::size_t bytes) {
  for (auto& [name, peak] : peaks)
    if (name == scene) {
      peak = std::max(peak, bytes);
      return;
    }
  peaks.emplace_back(scene, bytes);
}

std::string FrameStats::json() const {
  std::string out = "{\n  \"frames\": " + std::to_string(frames()) + ",\n";
  char buf[256];
  // Ends each line with a comma, which is valid because more fields always follow. Names are
  // string views without a sure terminator, hence the explicit length.
  auto phase = [&](std::string_view name, const std::vector<double>& v) {
    const PhaseSummary p = summary(v);
    std::snprintf(buf, sizeof buf, "  \"%.*s\": {\"median_ms\": %.4f, \"p99_ms\": %.4f, \"max_ms\": %.4f},\n",
                  static_cast<int>(name.size()), name.data(), p.median, p.p99, p.max);
    out += buf;
  };
  std::vector<double> column(samples_.size());
  for (std::size_t k = 0; k < kFramePhaseCount; ++k) {
    for (std::size_t i = 0; i < samples_.size(); ++i) column[i] = samples_[i].ms[k];
    const auto p = static_cast<FramePhase>(k);
    phase(stepName(p), column);
    // The wait taken out in record gets its own line right after the render step.
    if (p == FramePhase::render) {
      for (std::size_t i = 0; i < samples_.size(); ++i) column[i] = samples_[i].glWait;
      phase("gl_wait", column);
    }
  }
  phase("frame", whole_);

  // From here column holds the own shares, and the list by frame further down reads them again, so
  // it must not be refilled in between.
  for (std::size_t i = 0; i < samples_.size(); ++i) column[i] = ownShare(samples_[i]);
  const PhaseSummary own = summary(column);
  const std::vector<Worst> worst = worstFrames(10);
  // With no frames an empty entry stands in, so the line below still has values to print.
  const Worst top = worst.empty() ? Worst{} : worst.front();
  std::snprintf(buf, sizeof buf,
                "  \"own_share\": {\"median_ms\": %.4f, \"p99_ms\": %.4f, \"max_ms\": %.4f, \"worst_frame\": %zu, "
                "\"worst_phase\": \"%.*s\"},\n",
                own.median, own.p99, own.max, top.frame, static_cast<int>(top.phase.size()), top.phase.data());
  out += buf;
  out += "  \"worst_frames\": [";
  for (std::size_t i = 0; i < worst.size(); ++i) {
    const Worst& w = worst[i];
    std::snprintf(buf, sizeof buf, "%s\n    {\"frame\": %zu, \"own_ms\": %.4f, \"phase\": \"%.*s\", \"phase_ms\": %.4f}",
                  i ? "," : "", w.frame, w.ownMs, static_cast<int>(w.phase.size()), w.phase.data(), w.phaseMs);
    out += buf;
  }
  out += worst.empty() ? "],\n" : "\n  ],\n";
  // Every frame's own share, so a tool can look at the frames of one event.
  out += "  \"own_share_by_frame\": [";
  for (std::size_t i = 0; i < column.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%s%.3f", i ? "," : "", column[i]);
    out += buf;
  }
  out += "],\n";
  std::snprintf(buf, sizeof buf, "  \"first_frame_end_unix_s\": %.6f,\n", firstFrameEndUnixSeconds_);
  out += buf;
  // Where the first frame's own time went, step by step.
  out += "  \"first_frame_steps_ms\": {";
  if (!samples_.empty()) {
    for (std::size_t k = 0; k < kFramePhaseCount; ++k) {
      const std::string_view name = stepName(static_cast<FramePhase>(k));
      std::snprintf(buf, sizeof buf, "%s\"%.*s\": %.3f", k ? ", " : "", static_cast<int>(name.size()), name.data(),
                    samples_[0].ms[k]);
      out += buf;
    }
    std::snprintf(buf, sizeof buf, ", \"gl_wait\": %.3f", samples_[0].glWait);
    out += buf;
  }
  out += "},\n";
  out += "  \"startup_marks_unix_s\": [";
  const auto marks = startupMarks();
  for (std::size_t i = 0; i < marks.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%s[\"%s\", %.6f]", i ? ", " : "", marks[i].first.c_str(), marks[i].second);
    out += buf;
  }
  out += "],\n";
  // The scene still running has its peak so far.
  ScenePeaks peaks = sceneResident_;
  const std::size_t now = residentPeakBytes();
  // Credited to the copy only, so a report can be written in mid-run without changing what
  // sceneEnded will book later.
  if (!currentScene_.empty()) creditPeak(peaks, currentScene_, now);
  out += "  \"peak_resident_by_scene\": {";
  for (std::size_t i = 0; i < peaks.size(); ++i) {
    const auto& [name, peak] = peaks[i];
    out += (i ? ", \"" : "\"") + name + "\": " + std::to_string(peak);
  }
  out += "},\n";
  // The system's own figure forgets what came before a reset.
  const std::size_t peak = std::max({peakResidentBytes(), earlierPeak_, now});
  out += "  \"peak_resident_bytes\": " + std::to_string(peak) + "\n}\n";
  return out;
}

bool FrameStats::writeJson(const std::string& file) const {
  std::ofstream f(file, std::ios::trunc);
  f << json();
  // A full disk shows only when the buffer reaches it.
  f.flush();
  // One test covers a failed open, write or flush, as the stream keeps its error state.
  if (!f) {
    log::error("Stats", "cannot write " + file);
    return false;
  }
  return true;
}

}  // namespace vl
