// The studio's costs on the frame thread.
//
// StudioSceneStart: from the load of the studio to the end of its first
// frame, drawn: the old scene (the shop) ends, the studio's builder lays out
// the set, the shoe, the menus and panels, every component awakes and
// starts, and the first frame renders. "cold" is the
// very first visit of the run (models, pictures and fonts loaded from disk,
// shader variants made); the timed iterations are later visits with warm
// resource caches. Target: under 50 ms.
//
// SaveDesign: one save as the save button runs it, on the frame thread: the
// record written at ModelNumber, leaving the studio with its count, flags and
// (store full) the removal of design 0 and the move down, then the frame's
// hand-off to the store's writer. The disk work is the writer thread's and is
// not in the figure (it is waited for with the clock paused). Target: under
// 1 ms.
//
// UndoStep: one step back or forward on the frame thread, alternating
// between two shoes that differ in a part model, every color, the pattern
// and the diamond (the most a step ever changes: a model copy, a pattern
// laid or taken off, a gem placed), the edit state captured before it as a
// tap does. Target: under 2 ms, well inside a frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "bench_clock.h"
#include "bench_gpu.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/frame_stats.h"
#include "platform/gfx/context.h"
#include "platform/gfx/renderer.h"
#include "platform/anim/model_instance.h"
#include "platform/input/physics.h"
#include "platform/gfx/picture.h"
#include "platform/store/preference_store.h"
#include "platform/gfx/render_components.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/ui/screen.h"
#include "platform/os/services.h"
#include "platform/ui/ui.h"
#include "platform/os/platform_systems.h"
#include "shell/global_values.h"
#include "scenes/scene_table.h"
#include "shell/scene_table.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "studio3d/game_manager.h"
#include "studio3d/save_model.h"
#include "studio3d/studio_edit_state.h"
#include "studio3d/stored_design.h"

namespace {

using namespace vl;
using bench::Clock;
using bench::median;
using bench::msSince;
using bench::scratchFolder;

void BM_StudioSceneStart(benchmark::State& state) {
  bench::HeadlessGame game = bench::openHeadlessGame();
  if (!game.isValid()) {
    state.SkipWithError("no GL context");
    return;
  }
  gfx::Renderer& renderer = game.renderer;
  const auto dir = scratchFolder("studio");
  PreferenceStore store = PreferenceStore::open(dir / "preferences.db");
  resetCrossSceneState();

  std::vector<double> visits, ours, builds, starts;
  double cold = 0, coldOurs = 0, coldBuild = 0;
  {
    Engine engine(FrameClock::fixed(1.0 / 60));
    // No present: each frame waits for GL, so "drawn" means drawn.
    const PlatformSystems systems(
        engine, {.preferences = &store, .input = true, .ui = true, .animation = true, .renderer = &renderer});
    registerGameScenes(engine);
    engine.loadScene(scenes::kShop);
    for (int i = 0; i < 3; ++i) engine.runFrame();

    // Between frames a load takes effect at once: the shop ends, the studio
    // is built and begins; then its first frame runs and is drawn.
    auto visit = [&] {
      const auto t = Clock::now();
      engine.loadScene(scenes::kStudio);
      builds.push_back(msSince(t));
      renderTimings() = {};
      engine.runFrame();
      const double ms = msSince(t);
      const FrameTimings& steps = engine.lastTimings();
      starts.push_back(steps[FramePhase::start] + steps[FramePhase::update] + steps[FramePhase::lateUpdate]);
      if (engine.activeScene().buildIndex() != scenes::kStudio) state.SkipWithError("the studio did not load");
      ours.push_back(ms - renderTimings().glWait);
      return ms;
    };
    auto backToShop = [&] {
      engine.loadScene(scenes::kShop);
      for (int i = 0; i < 3; ++i) engine.runFrame();
    };
    renderTimings() = {};
    cold = visit();
    coldOurs = ours.back();
    coldBuild = builds.back();
    ours.clear(), builds.clear(), starts.clear();
    backToShop();
    for (auto _ : state) {
      renderTimings() = {};
      const double ms = visit();
      visits.push_back(ms);
      state.SetIterationTime(ms / 1000.0);
      state.PauseTiming();
      backToShop();
      state.ResumeTiming();
    }
  }
  releaseGpuCopies();
  renderer.unload();
  shutdownAudio();
  store.close();
  std::filesystem::remove_all(dir);
  state.counters["cold_ms"] = cold;
  state.counters["cold_ours_ms"] = coldOurs;
  // Of that: ending the shop and building the studio, with its first loads.
  state.counters["cold_build_ms"] = coldBuild;
  state.counters["warm_median_ms"] = median(visits);
  // The frame thread's own share, without the time GL (here llvmpipe, a
  // software rasteriser) takes to draw the first picture.
  state.counters["warm_ours_median_ms"] = median(ours);
  // Of that: ending the shop, building the studio and waking it; then the
  // first frame's start and update steps (GameManager's start among them).
  state.counters["warm_build_median_ms"] = median(builds);
  state.counters["warm_start_update_median_ms"] = median(starts);
}
BENCHMARK(BM_StudioSceneStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// A studio visit's fields: the shoe as a player might leave it.
struct Studio {
  std::vector<std::vector<Color>> pickerColor{
      {{0.9f, 0.2f, 0.4f, 1}, {1, 1, 1, 1}, {0.1f, 0.1f, 0.1f, 1}, kInitialPartColor},
      {{0.2f, 0.6f, 0.9f, 1}, {0.5f, 0.5f, 0.5f, 1}, kInitialPartColor, kInitialPartColor},
      {{0.95f, 0.85f, 0.2f, 1}, {0.3f, 0.3f, 0.3f, 1}, {0.8f, 0.1f, 0.1f, 1}, kInitialPartColor},
      {{0.12345f, 0.6941f, 0.5f, 1}, kInitialPartColor, kInitialPartColor, kInitialPartColor}};
  std::vector<std::int32_t> Part{3, 1, 4, 2};
  StudioDesign view() const {
    return {pickerColor, Part, 5, Color{0.9f, 0.9f, 1, 1}, 2, Color{0.8f, 0.2f, 0.9f, 1}};
  }
};

// Arg 0: designs stored before the save (6: the store is full, so the save
// also removes design 0 and moves five records down).
void BM_SaveDesign(benchmark::State& state) {
  const int before = static_cast<int>(state.range(0));
  const auto dir = scratchFolder("save");
  PreferenceStore store = PreferenceStore::open(dir / "preferences.db");
  resetCrossSceneState();
  GlobalValues::diamondClick = true;
  const Studio studio;
  auto fill = [&] {
    for (int n = 0; n < kMaxStoredCount; ++n) {
      if (n < before)
        writeStoredDesign(store, n, designFromStudio(studio.view()));
      else
        store.deleteKey("PatternNum/" + std::to_string(n));
    }
    setStoredDesignCount(store, before);
    store.commitFrame();
    store.flush();
  };
  fill();
  std::vector<double> saves;
  for (auto _ : state) {
    const auto t = Clock::now();
    GlobalValues::ModelNumber = storedDesignCount(store);
    saveStudioDesign(store, studio.view());
    leaveStudioStore(store, true);
    store.commitFrame();
    const double ms = msSince(t);
    saves.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
    state.PauseTiming();
    store.flush();
    if (before < kMaxStoredDesigns) fill();  // a full store stays full
    state.ResumeTiming();
  }
  store.close();
  std::filesystem::remove_all(dir);
  state.counters["median_ms"] = median(saves);
  state.counters["slowest_ms"] = saves.empty() ? 0 : *std::max_element(saves.begin(), saves.end());
}
BENCHMARK(BM_SaveDesign)->Arg(0)->Arg(6)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(200);

void BM_UndoStep(benchmark::State& state) {
  resetCrossSceneState();
  Engine engine(FrameClock::fixed(1.0 / 60));
  const PlatformSystems systems(engine, {.input = true, .ui = true});
  registerGameScenes(engine);
  engine.loadScene(scenes::kStudio);
  for (int i = 0; i < 3; ++i) engine.runFrame();
  GameObject* holder = engine.activeScene().find("GameManager");
  GameManager* gm = holder ? holder->getComponent<GameManager>() : nullptr;
  if (!gm) {
    state.SkipWithError("no studio");
    return;
  }
  const StudioEditState plain = gm->editState();
  StudioEditState dressed = plain;
  dressed.parts[2] = 3;
  for (auto& part : dressed.partColors) part.fill({0.9f, 0.4f, 0.6f, 1});
  dressed.patternShown = true;
  dressed.pattern = 2;
  dressed.diamond = 4;
  dressed.diamondColor = {0.6f, 1, 1, 1};

  std::vector<double> steps;
  bool toDressed = true;
  for (auto _ : state) {
    const auto t = Clock::now();
    benchmark::DoNotOptimize(gm->editState());
    gm->applyEditState(toDressed ? dressed : plain);
    const double ms = msSince(t);
    steps.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
    state.PauseTiming();
    engine.runFrame();  // the replaced models and gem go at the frame's end
    toDressed = !toDressed;
    state.ResumeTiming();
  }
  state.counters["median_ms"] = median(steps);
  state.counters["slowest_ms"] = steps.empty() ? 0 : *std::max_element(steps.begin(), steps.end());
}
BENCHMARK(BM_UndoStep)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(200);

}  // namespace
