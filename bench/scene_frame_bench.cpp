// The same busy frame as render_bench, built the way a scene holds it (100
// mesh renderers, 500 UI images over four pictures, 50 UI texts on a canvas)
// and run through the engine: update, routines, the scene renderer's walk,
// sorting and batching, then GL. "ours" is the frame thread's time outside
// the GL driver: the whole frame minus what the renderer spent handing
// passes to GL and waiting for it. Target for ours: under 2 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/gfx/camera.h"
#include "platform/core/engine.h"
#include "platform/core/frame_stats.h"
#include "platform/gfx/context.h"
#include "platform/gfx/mesh_shapes.h"
#include "platform/gfx/renderer.h"
#include "platform/input/physics.h"
#include "platform/gfx/picture.h"
#include "platform/gfx/render_components.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"
#include "platform/os/platform_systems.h"

namespace {

using namespace vl;

// Members are destroyed in reverse order, so the renderer goes before the context its GL objects
// live in. Keep the context first.
struct Gpu {
  gfx::Context context;
  gfx::Renderer renderer;
};

// The function-local static builds the pair on the first call and keeps it for the rest of the
// process, so repeated runs reuse one context and its loaded renderer. Without a valid context the
// renderer stays default-constructed, which is why the caller tests both.
Gpu& gpu() {
  static Gpu g = [] {
    Gpu made;
    gfx::ContextOptions o;
    o.headless = true;
    made.context = gfx::Context::create(o);
    if (made.context.isValid()) made.renderer = gfx::Renderer::load();
    return made;
  }();
  return g;
}

void build(Scene& scene) {
  GameObject& camObj = scene.createObject("Main Camera");
  camObj.setTag("MainCamera");
  camObj.addComponent<Camera>().fieldOfView = 40;
  camObj.transform().setPosition({0, 0, -9});
  // 2 * 24 * 21 = 1,008 triangles each.
  auto sphere = std::make_shared<const MeshAsset>(gfx::makeSphere(0.4f, 24, 22), "sphere");
  GameObject& shelf = scene.createObject("shelf");
  // Ten columns by ten rows centred on the origin: ball 37 has column 7 and row 3, so it sits at x
  // = 2.5 * 1.1 = 2.75 and y = -1.5 * 0.62 = -0.93. The mesh is shared, while the colour differs
  // from ball to ball.
  for (int i = 0; i < 100; ++i) {
    GameObject& o = shelf.createChild("ball" + std::to_string(i));
    o.transform().setPosition({(float(i % 10) - 4.5f) * 1.1f, (float(i / 10) - 4.5f) * 0.62f, 0});
    o.transform().setLocalScale({1.0f, 0.6f, 0.8f});
    auto& mr = o.addComponent<MeshRenderer>();
    mr.mesh = sphere;
    mr.material().color = {0.3f + 0.07f * float(i % 10), 0.2f + 0.06f * float(i / 10), 0.5f, 1};
  }
  std::vector<PictureRef> pictures;
  for (gfx::Rgba8 c : {gfx::Rgba8{240, 90, 90, 255}, gfx::Rgba8{90, 200, 120, 255}, gfx::Rgba8{90, 120, 240, 255},
                       gfx::Rgba8{240, 200, 80, 255}})
    pictures.push_back(std::make_shared<const Picture>(gfx::makeImage(77, 36, c), "badge"));
  GameObject& canvas = ui::createCanvas(scene, "canvas");
  // The multipliers scatter the badges over x -600 to 599 and y -340 to 339 the same way in every
  // run: badge 40 lands at (-320, -260). Dividing by 125 gives neighbouring siblings the same
  // picture, in four runs.
  for (int i = 0; i < 500; ++i) {
    const float x = float((i * 37) % 1200) - 600.0f, y = float((i * 53) % 680) - 340.0f;
    GameObject& e = ui::createElement(canvas, "badge" + std::to_string(i), {x, y}, {77, 36});
    auto& img = e.addComponent<ui::Image>();
    img.sprite = pictures[size_t(i / 125)];
    img.color = {1, 1, 1, 0.9f};
  }
  // Five columns and ten rows; i / 5 must stay an integer division to give the row. Text 7 reads
  // "Price 17.50" at (0, -234).
  for (int i = 0; i < 50; ++i) {
    GameObject& e = ui::createElement(canvas, "price" + std::to_string(i),
                                      {float((i % 5) * 240 - 480), float((i / 5) * 66 - 300)}, {200, 40});
    auto& t = e.addComponent<ui::Text>();
    t.text = "Price " + std::to_string(10 + i) + ".50";
    t.fontSize = 24;
  }
}

// Sorts its own copy, so the caller's samples keep their order. With an even count it takes the
// upper middle one: index 60 of 120.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}
// Of 120 samples, p = 95 picks index 114, leaving five slower ones. p = 100 would give index 120,
// one past the end, so it is clamped to the last.
double percentile(std::vector<double> v, int p) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[std::min(v.size() - 1, v.size() * size_t(p) / 100)];
}

void BM_BusySceneFrame(benchmark::State& state) {
  Gpu& g = gpu();
  if (!g.context.isValid() || !g.renderer.isValid()) {
    state.SkipWithError("no GL context");
    return;
  }
  const glm::ivec2 px = g.context.drawableSize();
  screen() = {px.x, px.y};
  std::vector<double> frame, ours, gl, update;
  {
    Engine engine(FrameClock::fixed(1.0 / 60));
    // The app's phase hooks; frames end with a swap, as in the game.
    const PlatformSystems systems(
        engine, {.input = true, .ui = true, .animation = true, .renderer = &g.renderer, .present = &g.context});
    build(engine.activeScene());
    for (int i = 0; i < 3; ++i) engine.runFrame();  // starts, font atlases, shader variants
    for (auto _ : state) {
      // Cleared before each frame so that glWait, read below, covers this frame alone.
      renderTimings() = {};
      const auto t = std::chrono::steady_clock::now();
      engine.runFrame();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
      frame.push_back(ms);
      gl.push_back(renderTimings().glWait);
      ours.push_back(ms - renderTimings().glWait);
      const FrameTimings& steps = engine.lastTimings();
      // Everything in the engine's total except the render phase, not just the update step.
      update.push_back(steps.total - steps[FramePhase::render]);
    }
  }
  releaseGpuCopies();
  state.counters["frame_median_ms"] = median(frame);
  state.counters["frame_slowest_ms"] = percentile(frame, 100);
  state.counters["ours_median_ms"] = median(ours);
  state.counters["ours_p95_ms"] = percentile(ours, 95);
  state.counters["ours_slowest_ms"] = percentile(ours, 100);
  state.counters["gl_median_ms"] = median(gl);
  state.counters["update_median_ms"] = median(update);
  // Counts from the last frame drawn, not averages. The renderer belongs to gpu(), so it outlives
  // the engine.
  const gfx::FrameStats& fs = g.renderer.lastFrameStats();
  state.counters["draw_calls"] = fs.drawCalls;
  state.counters["triangles"] = fs.triangles;
}
BENCHMARK(BM_BusySceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(120);

}  // namespace
