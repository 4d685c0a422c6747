#include "platform/core/frame_stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "platform/os/log.h"

namespace vl {

RenderTimings& renderTimings() {
  static RenderTimings t;
  return t;
}

void FrameStats::record(const FrameTimings& e, const RenderTimings& r, double wholeFrameMs) {
  tasks_.push_back(e.tasks);
  update_.push_back(e.update);
  routinesTweens_.push_back(e.routinesTweens);
  submission_.push_back(r.submission);
  glWait_.push_back(r.glWait);
  whole_.push_back(wholeFrameMs);
}

PhaseSummary FrameStats::summary(const std::vector<double>& samples) const {
  if (samples.empty()) return {};
  std::vector<double> s = samples;
  std::sort(s.begin(), s.end());
  auto at = [&](double q) { return s[std::min(s.size() - 1, static_cast<std::size_t>(q * (s.size() - 1) + 0.5))]; };
  return {at(0.5), at(0.99), s.back()};
}

std::size_t peakResidentBytes() {
  rusage u{};
  if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
  return static_cast<std::size_t>(u.ru_maxrss) * 1024;  // Linux reports KiB
}

std::string FrameStats::json() const {
  std::string out = "{\n  \"frames\": " + std::to_string(frames()) + ",\n";
  auto phase = [&](const char* name, const std::vector<double>& v, bool last) {
    const PhaseSummary p = summary(v);
    char buf[200];
    std::snprintf(buf, sizeof buf, "  \"%s\": {\"median_ms\": %.4f, \"p99_ms\": %.4f, \"max_ms\": %.4f}%s\n", name,
                  p.median, p.p99, p.max, last ? "" : ",");
    out += buf;
  };
  phase("task_completions", tasks_, false);
  phase("update", update_, false);
  phase("routines_and_tweens", routinesTweens_, false);
  phase("render_submission", submission_, false);
  phase("gl_wait", glWait_, false);
  phase("frame", whole_, false);
  out += "  \"peak_resident_bytes\": " + std::to_string(peakResidentBytes()) + "\n}\n";
  return out;
}

bool FrameStats::writeJson(const std::string& file) const {
  std::ofstream f(file, std::ios::trunc);
  f << json();
  // A full disk shows only when the buffer reaches it.
  f.flush();
  if (!f) {
    log::error("Stats", "cannot write " + file);
    return false;
  }
  return true;
}

}  // namespace vl
