// The shop's costs on the frame thread.
//
// ShopSceneStart/N: from the load of the shop with N stored designs to the
// end of its first frame, drawn: the studio ends, the shop's builder lays out
// the room, the figures and the panels, the rack rebuilds every stored design
// as a shoe (part models, colors, pattern layers, diamonds), every component
// awakes and starts, and the first frame renders. The timed iterations are
// later visits with warm resource caches. "rack_build" is the rack's own
// rebuild, timed alone on the loaded scene. Targets: the rebuild under 10 ms,
// our share of the frame it runs in as small as the studio's start.
// "steady_ours" are the ten frames after it, the shopkeeper walking in,
// drawn, without the wait in GL. Target: under 4 ms.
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
#include "platform/core/game_object.h"
#include "platform/gfx/context.h"
#include "platform/gfx/renderer.h"
#include "platform/input/physics.h"
#include "platform/gfx/picture.h"
#include "platform/store/preference_store.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/ui/screen.h"
#include "platform/os/services.h"
#include "platform/ui/ui.h"
#include "shell/global_values.h"
#include "scenes/scene_table.h"
#include "shell/scene_table.h"
#include "shop3d/shoe_rack.h"
#include "studio3d/stored_design.h"

namespace {

using namespace vl;
using bench::Clock;
using bench::median;
using bench::msSince;
using bench::scratchFolder;

void storeDesigns(PreferenceStore& store, int n) {
  for (int j = 0; j < n; ++j) {
    StoredDesign d;
    for (int k = 0; k < kPartCount; ++k) {
      d.parts[k] = (j + k) % 5;
      for (int i = 0; i < kStoredSubMeshes; ++i) d.partColors[k][i] = {0.15f * j, 0.3f + 0.1f * i, 0.8f, 1};
    }
    d.patternNum = j;
    d.patternColor = Color::white();
    if (j % 2) d.diamond = StoredDiamond{j % 4, Color::white()};
    writeStoredDesign(store, j, d);
  }
  setStoredDesignCount(store, n);
  store.commitFrame();
  store.flush();
}

void BM_ShopSceneStart(benchmark::State& state) {
  bench::HeadlessGame game = bench::openHeadlessGame();
  if (!game.isValid()) {
    state.SkipWithError("no GL context");
    return;
  }
  gfx::Renderer& renderer = game.renderer;
  const auto dir = scratchFolder("shop");
  PreferenceStore store = PreferenceStore::open(dir / "preferences.db");
  installPreferences(&store);
  resetCrossSceneState();
  storeDesigns(store, static_cast<int>(state.range(0)));
  store.setInt("isFirst", 1);

  std::vector<double> visits, ours, builds, racks, steady;
  {
    Engine engine(FrameClock::fixed(1.0 / 60));
    installInputAndPhysics(engine);
    ui::install(engine);
    installAnimation(engine);
    installSceneRenderer(engine, renderer);
    engine.addHook(Phase::commit, [&] { store.commitFrame(); });
    registerGameScenes(engine);
    engine.loadScene(scenes::kStudio);
    for (int i = 0; i < 3; ++i) engine.runFrame();

    auto visit = [&] {
      const auto t = Clock::now();
      engine.loadScene(scenes::kShop);
      builds.push_back(msSince(t));
      renderTimings() = {};
      engine.runFrame();
      const double ms = msSince(t);
      if (engine.activeScene().buildIndex() != scenes::kShop) state.SkipWithError("the shop did not load");
      ours.push_back(ms - renderTimings().glWait);
      // The rack's rebuild alone, once more on the loaded scene; the copies
      // it makes go again at the end of the next frame.
      if (ShoeRack* rack = findShoeRack()) {
        GameObject* shelf = rack->container();
        const int before = shelf ? shelf->childCount() : 0;
        const auto r = Clock::now();
        rack->savedModel();
        racks.push_back(msSince(r));
        for (int i = before; shelf && i < shelf->childCount(); ++i) shelf->child(i)->destroy();
      }
      engine.runFrame();
      // Steady frames while the shopkeeper walks in.
      for (int i = 0; i < 10; ++i) {
        renderTimings() = {};
        const auto f = Clock::now();
        engine.runFrame();
        steady.push_back(msSince(f) - renderTimings().glWait);
      }
      return ms;
    };
    auto backToStudio = [&] {
      engine.loadScene(scenes::kStudio);
      for (int i = 0; i < 3; ++i) engine.runFrame();
    };
    visit();  // cold: first loads from disk
    visits.clear(), ours.clear(), builds.clear(), racks.clear(), steady.clear();
    backToStudio();
    for (auto _ : state) {
      const double ms = visit();
      visits.push_back(ms);
      state.SetIterationTime(ms / 1000.0);
      state.PauseTiming();
      backToStudio();
      state.ResumeTiming();
    }
  }
  releaseGpuCopies();
  renderer.unload();
  shutdownAudio();
  store.close();
  installPreferences(nullptr);
  std::filesystem::remove_all(dir);
  state.counters["warm_median_ms"] = median(visits);
  state.counters["warm_ours_median_ms"] = median(ours);
  state.counters["warm_build_median_ms"] = median(builds);
  state.counters["rack_build_median_ms"] = median(racks);
  state.counters["steady_ours_median_ms"] = median(steady);
  state.counters["steady_ours_max_ms"] = steady.empty() ? 0 : *std::max_element(steady.begin(), steady.end());
}
BENCHMARK(BM_ShopSceneStart)->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
