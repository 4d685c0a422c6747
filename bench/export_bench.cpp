// What exporting a design costs the frames it runs in.
//
// ExportFrames3D / ExportFrames2D: the studio's finished shoe (and the
// designer's finished design) exported by the Export button, as a player
// taps it, frame after frame until the file is written: the tiles drawn one
// a frame, read back through pixel buffers, copied out, averaged, encoded
// and written on workers. Per frame, "own" is the frame thread's share
// without GL's (the frame less the renderer's GL time: llvmpipe drawing the
// tile and the scene is the software GPU's work, not ours). Counters: the
// median, 99th percentile and maximum of own over the export's frames, the
// same median and maximum over 40 frames before it without an export, the
// frames and real time the export took, and the largest whole frame.
// Target: the median of own within 0.2 ms of the frames without an export.
// What an export adds to a frame is recording one tile's draw, issuing its
// read-back and mapping the one before, and starting the worker that
// averages a mapped tile in place; on a crowded machine that start can cost
// the frame thread a few milliseconds (the woken worker takes its core),
// which the maximum shows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "bench_gpu.h"
#include "media/design_export.h"
#include "platform/core/engine.h"
#include "platform/core/frame_stats.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/tasks.h"
#include "platform/gfx/picture_shot.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/os/platform_systems.h"
#include "platform/store/preference_store.h"
#include "platform/ui/ui.h"
#include "scenes/scene_table.h"
#include "shell/global_values.h"
#include "shell/preference_keys.h"
#include "shell/scene_table.h"

namespace {

using namespace vl;
using bench::Clock;
using bench::msSince;

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

void click(Engine& engine, const char* path, benchmark::State& state) {
  GameObject* o = engine.activeScene().find(path);
  ui::Button* b = o ? o->getComponent<ui::Button>() : nullptr;
  if (!b) return state.SkipWithError((std::string("no button ") + path).c_str());
  b->click();
}

// `reach` brings the scene to its finished design; then frames without and
// with an export are timed.
void measureExport(benchmark::State& state, const std::function<void(Engine&)>& reach, const char* exportButton) {
  bench::HeadlessGame game = bench::openHeadlessGame();
  if (!game.isValid()) return state.SkipWithError("no GL context");
  const auto dir = bench::scratchFolder("export");
  ::setenv("XDG_PICTURES_DIR", (dir / "Pictures").c_str(), 1);
  PreferenceStore store = PreferenceStore::open(dir / "preferences.db");
  store.setInt(keys::firstTime, 1);  // no first-time hint over the finished design
  resetCrossSceneState();
  std::vector<double> own, idle;
  double wall = 0, worstFrame = 0;
  int frames = 0;
  {
    Engine engine(FrameClock::fixed(1.0 / 60));
    const PlatformSystems systems(
        engine, {.preferences = &store, .input = true, .ui = true, .animation = true, .renderer = &game.renderer});
    registerGameScenes(engine);
    reach(engine);
    auto frame = [&] {
      renderTimings() = {};
      const auto t = Clock::now();
      engine.runFrame();
      const double ms = msSince(t);
      worstFrame = std::max(worstFrame, ms);
      return ms - renderTimings().glWait;
    };
    for (auto _ : state) {
      for (int i = 0; i < 40; ++i) idle.push_back(frame());
      click(engine, exportButton, state);
      const auto t = Clock::now();
      while ((exportStatus().running() || pendingTaskCount() > 0 || runningShotCount() > 0) && msSince(t) < 60000) {
        own.push_back(frame());
        ++frames;
      }
      wall += msSince(t);
      if (exportStatus().stage != ExportStage::saved) state.SkipWithError("the export did not finish");
      state.SetIterationTime(msSince(t) / 1000.0);
    }
  }
  releaseGpuCopies();
  game.renderer.unload();
  shutdownAudio();
  store.close();
  std::filesystem::remove_all(dir);
  ::unsetenv("XDG_PICTURES_DIR");
  const double n = double(std::max<std::int64_t>(1, state.iterations()));
  state.counters["own_median_ms"] = percentile(own, 0.5);
  state.counters["own_p99_ms"] = percentile(own, 0.99);
  state.counters["own_max_ms"] = percentile(own, 1.0);
  state.counters["idle_own_median_ms"] = percentile(idle, 0.5);
  state.counters["idle_own_max_ms"] = percentile(idle, 1.0);
  state.counters["export_frames"] = double(frames) / n;
  state.counters["export_wall_ms"] = wall / n;
  state.counters["worst_frame_ms"] = worstFrame;
}

void BM_ExportFrames3D(benchmark::State& state) {
  measureExport(
      state,
      [&](Engine& engine) {
        engine.loadScene(scenes::kStudio);
        for (int i = 0; i < 30; ++i) engine.runFrame();
        click(engine, "Canvas/inGameButtons/Done", state);
        for (int i = 0; i < 90; ++i) engine.runFrame();
      },
      "Canvas/Export/ExportButton");
}
BENCHMARK(BM_ExportFrames3D)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_ExportFrames2D(benchmark::State& state) {
  measureExport(
      state,
      [&](Engine& engine) {
        engine.loadScene(scenes::kDesigner2DName);
        for (int i = 0; i < 60; ++i) engine.runFrame();
        click(engine, "canvas/BtnDone", state);
        for (int i = 0; i < 120; ++i) engine.runFrame();
      },
      "canvas/Export/ExportButton");
}
BENCHMARK(BM_ExportFrames2D)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
