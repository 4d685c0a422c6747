#pragma once
// Small helpers the scene benchmarks share: wall-clock milliseconds, the
// median of a run's samples, and a scratch data folder of this process.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace vl::bench {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// An empty folder under the system's temporary folder, named after the run.
inline std::filesystem::path scratchFolder(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("vorlanto-bench-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace vl::bench
