// What the animation phase costs a frame: the shop's scene has one or two
// animated characters among a few hundred objects, each posing about a dozen
// bones and two blend shapes. The phase walks the whole tree to keep tree
// order, so plain objects count too. The frame is otherwise empty, so the
// figure is the animation phase plus the engine's fixed frame overhead.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/anim/animator.h"
#include "platform/anim/blend_shapes.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace {

std::shared_ptr<const vl::AnimationClip> walkClip() {
  auto clip = std::make_shared<vl::AnimationClip>("Walk", 1.0f, true);
  for (int b = 0; b < 12; ++b) {
    const std::string bone = "Bone" + std::to_string(b);
    clip->eulerAngles(bone, {{0, {0, 0, -10}}, {0.5f, {0, 0, 10}}, {1, {0, 0, -10}}}, vl::Interpolation::smooth);
  }
  clip->blendShape("Bone0", 0, {{0, 0}, {0.5f, 100}, {1, 0}}).blendShape("Bone0", 3, {{0, 0}, {1, 100}});
  clip->event(0.5f, "Step");
  return clip;
}

void BM_AnimationFrame(benchmark::State& state) {
  vl::Engine engine(vl::FrameClock::fixed(1.0 / 60));
  vl::Scene& scene = engine.activeScene();
  for (int i = 0; i < 400; ++i) scene.createObject("prop" + std::to_string(i)).createChild("part");
  const auto clip = walkClip();
  for (int c = 0; c < state.range(0); ++c) {
    vl::GameObject& character = scene.createObject("character" + std::to_string(c));
    for (int b = 0; b < 12; ++b) character.createChild("Bone" + std::to_string(b));
    character.child(0)->addComponent<vl::BlendShapes>().weights.assign(4, 0);
    character.addComponent<vl::Component>().bind("Step", [] {});
    auto& anim = character.addComponent<vl::Animator>();
    anim.addBool("Counter").addState("Idle", clip).addState("Walk", clip, 1.5f);
    anim.addTransition({.from = "Idle", .to = "Walk", .conditions = {{"Counter", true}}, .fade = 0.2f});
  }
  for (auto _ : state) engine.runFrame();
  state.counters["animation_ms"] = benchmark::Counter(engine.lastTimings()[vl::FramePhase::animation]);
}
BENCHMARK(BM_AnimationFrame)->Arg(0)->Arg(2)->Arg(20);

}  // namespace
