// One frame of the tween phase with 10,000 running tweens (target: under
// 1 ms). The mix is what scenes start: local moves (whole and one axis),
// scales, Euler turns and value sweeps, all ping-pong so none ends while the
// benchmark runs. A second case moves objects under a turned, scaled parent
// in world space, the dearest kind of write.
#include "platform/core/engine.h"
#include "platform/os/log.h"
#include "platform/core/tween.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;

void startMixed(vl::GameObject& o, int i, float& sink) {
  const float f = static_cast<float>(i % 100);
  switch (i % 10) {
    case 0:
    case 1:
    case 2:
    case 3: vl::tween::moveLocal(o, {f, -f, 2}, 1.0f).ease(vl::Ease::easeSpring).loopPingPong(); break;
    case 4: vl::tween::moveLocalY(o, f, 0.5f).ease(vl::Ease::easeOutElastic).loopPingPong(); break;
    case 5:
    case 6: vl::tween::scale(o, {1.2f, 1.2f, 1}, 0.7f).ease(vl::Ease::easeInOutBack).loopPingPong(); break;
    case 7:
    case 8: vl::tween::rotateLocal(o, {0, f, 25}, 2.0f).loopPingPong(); break;
    default:
      vl::tween::value(o, 0.0f, 1.0f, 0.3f, [&sink](float v) { sink += v; }).ease(vl::Ease::easeOutQuad)
          .loopPingPong();
      break;
  }
}

void BM_TweenFrame10kMixed(benchmark::State& state) {
  vl::log::setQuiet(true);
  vl::Engine engine(vl::FrameClock::fixed(1.0 / 60.0));
  float sink = 0;
  for (int i = 0; i < kTweens; ++i)
    startMixed(engine.activeScene().createObject("o" + std::to_string(i)), i, sink);
  for (auto _ : state) {
    engine.tweens().update(kFrame);
    benchmark::DoNotOptimize(sink);
  }
  state.counters["tweens"] = static_cast<double>(engine.tweens().size());
}
BENCHMARK(BM_TweenFrame10kMixed)->Unit(benchmark::kMicrosecond);

void BM_TweenFrame10kWorldUnderParent(benchmark::State& state) {
  vl::log::setQuiet(true);
  vl::Engine engine(vl::FrameClock::fixed(1.0 / 60.0));
  for (int i = 0; i < kTweens; ++i) {
    vl::GameObject& parent = engine.activeScene().createObject("p" + std::to_string(i));
    parent.transform().setLocalEulerAngles({0, 90, 10});
    parent.transform().setLocalScale({2, 2, 2});
    vl::GameObject& child = parent.createChild("c");
    vl::tween::moveWorld(child, {float(i % 50), 1, 3}, 1.0f).ease(vl::Ease::easeInOutBack).loopPingPong();
  }
  for (auto _ : state) engine.tweens().update(kFrame);
  state.counters["tweens"] = static_cast<double>(engine.tweens().size());
}
BENCHMARK(BM_TweenFrame10kWorldUnderParent)->Unit(benchmark::kMicrosecond);

}  // namespace
