// The 2D designer's costs on the frame thread.
//
// DesignerSceneStart: from the load of the designer (out of the 2D hub) to
// the end of its first frame, drawn; the timed iterations are later visits
// with warm resource caches. Target: under 50 ms.
//
// DesignerSaveFrame: one press of the save button on the frame thread: the
// shoe drawn once into ShoeCam's 1024 x 1024 target and read back, the save
// planned and handed to a background task. The PNG encode and the file write
// are the worker's (waited for with the clock paused). "ours" leaves out the
// time GL (here llvmpipe) takes to draw and hand back the picture. Target:
// our share under 4 ms.
//
// DesignerUndoStep: one tap on Undo or Redo on the frame thread, with the
// shoe holding as many decorations as the room allows: the design read as a
// value, the step taken from the history and the room brought to it (the
// fades it starts run in later frames). Target: under 0.5 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/frame_stats.h"
#include "platform/core/game_object.h"
#include "platform/core/tasks.h"
#include "platform/gfx/context.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/os/platform_systems.h"
#include "platform/os/services.h"
#include "platform/store/data_folder.h"
#include "platform/store/preference_store.h"
#include "platform/ui/screen.h"
#include "scenes/scene_table.h"
#include "shell/global_values.h"
#include "shell/scene_table.h"
#include "studio2d/shoe_design_manager.h"

namespace {

using namespace vl;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct DesignerRun {
  gfx::Context context;
  gfx::Renderer renderer;
  std::filesystem::path dir;
  bool ok = false;

  DesignerRun() {
    gfx::ContextOptions options;
    options.headless = true;
    context = gfx::Context::create(options);
    if (!context.isValid()) return;
    renderer = gfx::Renderer::load();
    const auto px = context.drawableSize();
    screen() = {px.x, px.y};
    initAudio(true);
    dir = std::filesystem::temp_directory_path() / ("vorlanto-bench-designer-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    resetCrossSceneState();
    ok = true;
  }
  ~DesignerRun() {
    if (!ok) return;
    releaseGpuCopies();
    renderer.unload();
    shutdownAudio();
    std::filesystem::remove_all(dir);
  }
};

void BM_DesignerSceneStart(benchmark::State& state) {
  DesignerRun run;
  if (!run.ok) return state.SkipWithError("no GL context");
  PreferenceStore store = PreferenceStore::open(run.dir / "preferences.db");
  std::vector<double> visits, ours;
  double cold = 0;
  {
    Engine engine(FrameClock::fixed(1.0 / 60));
    const PlatformSystems systems(engine, {.preferences = &store, .input = true, .ui = true, .renderer = &run.renderer});
    registerGameScenes(engine);
    auto visit = [&] {
      engine.loadScene(scenes::kHub2D);
      for (int i = 0; i < 3; ++i) engine.runFrame();
      renderTimings() = {};
      const auto t = Clock::now();
      engine.loadScene(scenes::kDesigner2DName);
      engine.runFrame();
      const double ms = msSince(t);
      if (engine.activeScene().name() != scenes::kDesigner2DName) state.SkipWithError("the designer did not load");
      ours.push_back(ms - renderTimings().glWait);
      return ms;
    };
    cold = visit();
    ours.clear();
    for (auto _ : state) {
      const double ms = visit();
      visits.push_back(ms);
      state.SetIterationTime(ms / 1000.0);
    }
  }
  store.close();
  state.counters["cold_ms"] = cold;
  state.counters["warm_median_ms"] = median(visits);
  state.counters["warm_ours_median_ms"] = median(ours);
}
BENCHMARK(BM_DesignerSceneStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_DesignerSaveFrame(benchmark::State& state) {
  DesignerRun run;
  if (!run.ok) return state.SkipWithError("no GL context");
  PreferenceStore store = PreferenceStore::open(run.dir / "preferences.db");
  DataFolder folder(run.dir);
  std::vector<double> saves, ours;
  {
    Engine engine(FrameClock::fixed(1.0 / 60));
    const PlatformSystems systems(engine, {.dataFolder = &folder, .preferences = &store, .input = true, .ui = true,
                                           .renderer = &run.renderer});
    registerGameScenes(engine);
    engine.loadScene(scenes::kDesigner2DName);
    for (int i = 0; i < 3; ++i) engine.runFrame();
    auto* m = engine.activeScene().find("ShoeDesignManager")->getComponent<ShoeDesignManager>();
    for (auto _ : state) {
      renderTimings() = {};
      const auto t = Clock::now();
      m->SaveShoe();
      const double ms = msSince(t);
      saves.push_back(ms);
      ours.push_back(ms - renderTimings().glWait);
      state.SetIterationTime(ms / 1000.0);
      state.PauseTiming();
      while (m->saving()) engine.runFrame();
      state.ResumeTiming();
    }
  }
  store.close();
  state.counters["median_ms"] = median(saves);
  state.counters["ours_median_ms"] = median(ours);
  state.counters["ours_slowest_ms"] = ours.empty() ? 0 : *std::max_element(ours.begin(), ours.end());
}
BENCHMARK(BM_DesignerSaveFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(12);

void BM_DesignerUndoStep(benchmark::State& state) {
  DesignerRun run;
  if (!run.ok) return state.SkipWithError("no GL context");
  PreferenceStore store = PreferenceStore::open(run.dir / "preferences.db");
  std::vector<double> steps;
  {
    Engine engine(FrameClock::fixed(1.0 / 60));
    const PlatformSystems systems(engine, {.preferences = &store, .input = true, .ui = true, .renderer = &run.renderer});
    registerGameScenes(engine);
    engine.loadScene(scenes::kDesigner2DName);
    for (int i = 0; i < 3; ++i) engine.runFrame();
    auto* m = engine.activeScene().find("ShoeDesignManager")->getComponent<ShoeDesignManager>();
    for (int i = 0; i < ShoeDesignManager::kMaxDecorations; ++i) m->instantiateGymsSprite();
    m->FootChange();
    engine.runFrame();
    bool back = true;
    for (auto _ : state) {
      const auto t = Clock::now();
      back ? m->Undo() : m->Redo();
      const double ms = msSince(t);
      back = !back;
      steps.push_back(ms);
      state.SetIterationTime(ms / 1000.0);
      state.PauseTiming();
      engine.runFrame();
      state.ResumeTiming();
    }
  }
  store.close();
  state.counters["median_ms"] = median(steps);
  state.counters["slowest_ms"] = steps.empty() ? 0 : *std::max_element(steps.begin(), steps.end());
}
BENCHMARK(BM_DesignerUndoStep)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

}  // namespace
