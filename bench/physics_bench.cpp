// What the input and physics phases cost a frame in a busy 2D scene: the
// trigger search runs every frame, a pointer ray on every press.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/input/physics.h"
#include "platform/os/platform_systems.h"

namespace {

// `n` shapes scattered over a 20 x 10 field, every tenth a trigger, plus
// plain objects without shapes as a real scene has them.
void buildField(vl::Engine& engine, int n) {
  for (int i = 0; i < n; ++i) {
    vl::GameObject& o = engine.activeScene().createObject("shape" + std::to_string(i));
    o.transform().setPosition({static_cast<float>(i % 20), static_cast<float>((i / 20) % 10), 0});
    o.createChild("decor").createChild("leaf");
    if (i % 2) {
      o.addComponent<vl::CircleCollider2D>().isTrigger = i % 10 == 1;
    } else {
      o.addComponent<vl::BoxCollider2D>().isTrigger = i % 10 == 0;
    }
    o.addComponent<vl::BoxCollider>();
  }
}

void BM_TriggerSearch(benchmark::State& state) {
  vl::Engine engine(vl::FrameClock::fixed(1.0 / 60));
  const vl::PlatformSystems systems(engine, {.input = true});
  buildField(engine, static_cast<int>(state.range(0)));
  for (auto _ : state) vl::physics2d::updateTriggers();
}
BENCHMARK(BM_TriggerSearch)->Arg(50)->Arg(200)->Arg(500);

void BM_Raycast3D(benchmark::State& state) {
  vl::Engine engine(vl::FrameClock::fixed(1.0 / 60));
  const vl::PlatformSystems systems(engine, {.input = true});
  buildField(engine, static_cast<int>(state.range(0)));
  const vl::Ray ray{{7.2f, 3.1f, -10}, {0, 0, 1}};
  for (auto _ : state) benchmark::DoNotOptimize(vl::physics::raycast(ray));
}
BENCHMARK(BM_Raycast3D)->Arg(200);

void BM_InputFrameRoll(benchmark::State& state) {
  vl::Input in;
  float x = 0;
  for (auto _ : state) {
    in.injectTouches(std::vector{vl::FingerPoint{1, {x, 10}}, vl::FingerPoint{2, {10, x}}});
    in.beginFrame();
    x += 1;
  }
}
BENCHMARK(BM_InputFrameRoll);

}  // namespace
