/*
 * Times one engine frame at a time, adds the result to the run's FrameStats under the active
 * scene's name, and writes the collected figures out when asked.
 */
#include <chrono>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/os/app_internal.h"
#include "platform/core/elapsed.h"

namespace vl::app {

void runMeasuredFrame(Engine& engine, FrameStats& stats, double beforeFrameMs) {
  const auto t0 = std::chrono::steady_clock::now();
  // Emptied before the frame, so the render figures recorded after it belong to this frame alone.
  renderTimings() = {};
  engine.runFrame();  // the render phase swaps; its wait counts as GL wait
  stats.record(engine.lastTimings(), renderTimings(),
               msSince(t0),
               beforeFrameMs);
  stats.recordScene(engine.activeScene().name());
}

bool writeStats(const FrameStats& stats, const std::string& file) {
  if (stats.writeJson(file)) return true;
  std::fprintf(stderr, "vorlanto: cannot write the stats to %s\n", file.c_str());
  return false;
}

}  // namespace vl::app
