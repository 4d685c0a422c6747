#pragma once
// The engine: scene table, frame loop and the systems every scene shares.
//
// One frame, always in this order (the only place it is written down):
//    1. input          platform events become this frame's input state, and
//                      pointer presses reach UI and colliders (hook)
//    1b. physics       2D trigger contacts are found and reported (hook)
//    1c. task completions  background tasks whose jobs have finished hand
//                      their results to their completions, oldest task
//                      first (platform/core/tasks.h)
//    2. start          components that have not started yet, in tree order
//    3. update         every active, enabled component, in tree order
//    4. routines       routines whose wait (seconds, next frame) is over
//    5. delayed calls  delayed and repeated calls that are due
//    6. tweens         every running tween advances and writes its target
//    7. animation      animation controllers pose their objects (hook)
//    8. late update    every active, enabled component, in tree order
//    9. render         cameras draw (hook)
//   10. end of frame   routines waiting for the end of the frame
//   11. destruction    objects destroyed during the frame are taken apart
//   12. scene load     a load requested during the frame takes effect: the old
//                      scene ends, the new one is built and begins
//   13. commit         the frame's preference writes go to disk (hook)
// "Tree order": the persistent scene's objects first, then the running
// scene's, each depth first with parents before children and components in
// the order they were added. Each phase walks a snapshot taken when it
// starts; objects created during a phase join from the next phase on.
//
// Because the load (12) comes after every step of the frame, state written in
// the same step as a load request, before or after it, is seen by the new
// scene.
//
// A frame is over when GL has finished it, not when its commands are sent.
// The render phase (9) ends with the swap; with a display, the swap waits for
// the driver. Headless (SDL's off-screen driver) the swap waits for nothing,
// so the software rasterizer would queue frame after frame: memory would grow
// by more than a megabyte a frame, frame times would read several times too
// low, and the first read-back would pay for every queued frame. So a
// headless swap finishes the frame too, and --stats books that wait as GL's
// time, not ours.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/delayed_calls.h"
#include "platform/core/frame_clock.h"
#include "platform/core/hook_id.h"
#include "platform/core/routine_runner.h"
#include "platform/core/scene.h"
#include "platform/core/tasks.h"
#include "platform/core/tween.h"

namespace vl {

// Frame steps that run hooks, plus two around every scene load: `sceneEnded`
// once the old scene has ended (its objects are destroyed; it is still the
// active scene, and goes right after), before the new one is built;
// `sceneBuilt` once the new one is built and has begun. The first scene has
// them too (the scene before it is the engine's empty one).
enum class Phase { input, physics, animation, render, commit, sceneEnded, sceneBuilt };

// The steps of one frame as --stats times them, in the order above; the render
// step's GL wait is booked apart by the renderer (frame_stats.h).
enum class FramePhase {
  input,
  physics,
  taskCompletions,
  start,
  update,
  routines,
  delayedCalls,
  tweens,
  animation,
  lateUpdate,
  render,
  endOfFrame,
  destruction,
  sceneLoad,
  commit,
};
inline constexpr std::size_t kFramePhaseCount = static_cast<std::size_t>(FramePhase::commit) + 1;
// The phase's name in --stats' JSON ("task_completions", "late_update", ...).
std::string_view framePhaseName(FramePhase phase);

// What one frame cost, per step, in milliseconds.
struct FrameTimings {
  std::array<double, kFramePhaseCount> ms{};
  double total = 0;
  double operator[](FramePhase p) const { return ms[static_cast<std::size_t>(p)]; }
  double& operator[](FramePhase p) { return ms[static_cast<std::size_t>(p)]; }
};

struct SceneEntry {
  int buildIndex = -1;  // -1: loaded by name only
  std::string name;
  std::function<void(Scene&)> build;
  // Optional: runs when a load of the scene is requested inside a frame, to
  // start on the workers what its build will want. The rest of that frame
  // (its draws, and GL's finishing of them) then overlaps that work, and the
  // build at the frame's end finds it done.
  std::function<void()> prepare = {};
};

class Engine {
 public:
  // `taskWorkers` 0: the pool is sized from the hardware (tasks.h).
  explicit Engine(FrameClock clock = FrameClock::fixed(1.0 / 60.0), int taskWorkers = 0);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- Scenes -----------------------------------------------------------------
  void registerScene(SceneEntry entry);
  const std::vector<SceneEntry>& sceneTable() const { return table_; }
  // Requests a load; it takes effect after the current frame's steps. Outside
  // a frame (before the first one) it takes effect at once. An unknown scene
  // is logged and ignored.
  void loadScene(int buildIndex);
  void loadScene(std::string_view name);
  bool loadPending() const { return pendingLoad_.has_value(); }
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  // Moves a root object of the running scene into the persistent scene.
  void keepAcrossLoads(GameObject& root);
  Scene& sceneOf(const GameObject& object);

  // --- Time and frames ----------------------------------------------------------
  const Time& time() const { return time_; }
  const FrameClock& clock() const { return clock_; }
  void runFrame();
  bool inFrame() const { return inFrame_; }
  const FrameTimings& lastTimings() const { return timings_; }
  // Hooks of one phase run in the order they were added. Removing an id that
  // names no hook of this engine does nothing; hooks are removed between
  // frames, never from inside one.
  HookId addHook(Phase phase, std::function<void()> hook);
  void removeHook(HookId id);
  bool hasHook(HookId id) const;

  // --- Shared systems ------------------------------------------------------------
  RoutineRunner& routines() { return routines_; }
  DelayedCalls& delayedCalls() { return delayedCalls_; }
  Tweens& tweens() { return tweens_; }
  TaskPool& tasks() { return tasks_; }

 private:
  void performLoad(const SceneEntry& entry);
  void runLoadHooks(Phase phase);
  void forEachActive(const std::function<void(Component&)>& fn);
  const SceneEntry* lookup(const std::variant<int, std::string>& key) const;

  FrameClock clock_;
  Time time_;
  std::vector<SceneEntry> table_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::optional<std::variant<int, std::string>> pendingLoad_;
  bool inFrame_ = false;
  FrameTimings timings_;
  struct InstalledHook {
    HookId id;
    std::function<void()> run;
  };
  std::array<std::vector<InstalledHook>, 7> hooks_;
  bool runningHooks_ = false;
  RoutineRunner routines_;
  DelayedCalls delayedCalls_;
  Tweens tweens_;
  TaskPool tasks_;
  std::vector<Component*> snapshot_;
};

// The engine of this process (exactly one exists at a time).
Engine& engine();
bool hasEngine();
inline const Time& time() { return engine().time(); }

}  // namespace vl
