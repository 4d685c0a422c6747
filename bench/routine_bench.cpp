// Routines: the cost of starting many and of resuming them once a frame.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"

namespace {

struct Host : vl::Component {};

vl::Routine ticker(int& counter) {
  for (;;) {
    ++counter;
    co_await vl::nextFrame();
  }
}

vl::Routine waiter(int& counter) {
  for (;;) {
    co_await vl::waitSeconds(0.0f);
    ++counter;
  }
}

// Starting 10,000 routines (each runs up to its first wait).
void BM_Start10000Routines(benchmark::State& state) {
  vl::Engine engine(vl::FrameClock::fixed(1.0 / 60.0));
  Host& host = engine.activeScene().createObject("host").addComponent<Host>();
  int counter = 0;
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) host.startRoutine(ticker(counter));
    state.PauseTiming();
    host.stopAllRoutines();
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_Start10000Routines)->Unit(benchmark::kMillisecond);

// One frame's routine phase with 10,000 routines due (half waiting a frame,
// half waiting zero seconds).
void BM_Resume10000RoutinesPerFrame(benchmark::State& state) {
  vl::Engine engine(vl::FrameClock::fixed(1.0 / 60.0));
  Host& host = engine.activeScene().createObject("host").addComponent<Host>();
  int counter = 0;
  for (int i = 0; i < 5000; ++i) {
    host.startRoutine(ticker(counter));
    host.startRoutine(waiter(counter));
  }
  for (auto _ : state) engine.runFrame();
  state.counters["routines"] = static_cast<double>(engine.routines().size());
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_Resume10000RoutinesPerFrame)->Unit(benchmark::kMillisecond);

}  // namespace
