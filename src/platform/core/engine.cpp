/*
 * Drives the game one frame at a time and swaps scenes at the frame's end. runFrame ticks the
 * clock, then takes hooks, components and the shared systems through a fixed order, timing each
 * step as it goes. Component walks cover two scenes, the persistent one and the active one, and
 * only the latter is replaced by a load. A load requested inside a frame waits in pendingLoad_
 * until the frame's steps are done; outside a frame it runs at once. Both ways end in performLoad,
 * which tears the old scene down completely before it builds the next.
 */
#include "platform/core/engine.h"

#include <cassert>
#include <chrono>
#include <utility>

#include "platform/os/log.h"
#include "platform/core/elapsed.h"

namespace vl {
namespace {

// Set before the constructor begins its first scene and cleared last in the destructor's body, so
// code run by a scene's begin or end can still call engine().
Engine* gEngine = nullptr;

}  // namespace

Engine& engine() {
  assert(gEngine && "the engine is used before it was created or after it ended");
  return *gEngine;
}

bool hasEngine() { return gEngine != nullptr; }

// Unlike engine(), this accepts that no engine exists and then gives a default clock.
RoutineClock routineClock() {
  if (!gEngine) return {};
  return {gEngine->time().time, gEngine->time().frame};
}

Engine::Engine(FrameClock clock, int taskWorkers) : clock_(clock), tasks_(taskWorkers) {
  assert(!gEngine && "only one engine exists at a time");
  gEngine = this;
  persistent_ = std::make_unique<Scene>("persistent", -1);
  persistent_->begin();
  active_ = std::make_unique<Scene>("empty", -1);
  active_->begin();
}

// Both scenes end while every shared system is still there. The systems then drop their work
// before the scenes' objects are freed.
Engine::~Engine() {
  active_->end();
  persistent_->end();
  tasks_.shutdown();
  routines_.clear();
  delayedCalls_.clear();
  tweens_.clear();
  active_.reset();
  persistent_.reset();
  gEngine = nullptr;
}

void Engine::registerScene(SceneEntry entry) {
  assert(entry.build && "a scene needs a builder");
  table_.push_back(std::move(entry));
}

// The first match in registration order wins. A negative index matches nothing, so an entry that
// keeps the default -1 is found by name only. The result points into table_ and holds only until
// the next registerScene.
const SceneEntry* Engine::lookup(const std::variant<int, std::string>& key) const {
  for (const auto& e : table_) {
    if (const int* i = std::get_if<int>(&key); i && e.buildIndex == *i && *i >= 0) return &e;
    if (const auto* n = std::get_if<std::string>(&key); n && e.name == *n) return &e;
  }
  return nullptr;
}

void Engine::loadScene(int buildIndex) {
  if (!lookup(buildIndex)) {
    log::warn("Scene", "no scene with build index " + std::to_string(buildIndex));
    return;
  }
  // Inside a frame a later request replaces an earlier one, though the earlier scene's prepare has
  // run by then. Outside a frame the value is set only while performLoad runs, so loadPending() is
  // true during the build.
  pendingLoad_ = buildIndex;
  if (!inFrame_) performLoad(*lookup(buildIndex)), pendingLoad_.reset();
  else if (const auto& prepare = lookup(buildIndex)->prepare) prepare();
}

void Engine::loadScene(std::string_view name) {
  const std::string key(name);
  if (!lookup(key)) {
    log::warn("Scene", "no scene named " + key);
    return;
  }
  pendingLoad_ = key;
  if (!inFrame_) performLoad(*lookup(key)), pendingLoad_.reset();
  else if (const auto& prepare = lookup(key)->prepare) prepare();
}

void Engine::performLoad(const SceneEntry& entry) {
  log::info("Scene", "load " + (entry.name.empty() ? std::to_string(entry.buildIndex) : entry.name));
  // No completion of the old scene runs from here on.
  tasks_.cancelScene(*active_);
  // The order matters: the sceneEnded hooks still find the old scene through activeScene(), but
  // from the reset until the new scene is made active_ is null, even while the old objects are
  // being freed.
  active_->end();
  runLoadHooks(Phase::sceneEnded);
  active_.reset();
  // Routines, delayed calls and tweens of the old scene's objects end now.
  routines_.sweep();
  // The new scene becomes the active one before its builder runs, so code called by the builder
  // gets it from activeScene().
  active_ = std::make_unique<Scene>(entry.name, entry.buildIndex);
  entry.build(*active_);
  active_->begin();
  runLoadHooks(Phase::sceneBuilt);
}

void Engine::runLoadHooks(Phase phase) {
  // A load may run from inside a frame's hooks (a test loading from input).
  const bool wasRunning = std::exchange(runningHooks_, true);
  for (auto& h : hooks_[static_cast<std::size_t>(phase)]) h.run();
  runningHooks_ = wasRunning;
}

void Engine::keepAcrossLoads(GameObject& root) {
  // An object that is already persistent stays where it is, so a repeated call does no harm.
  if (&root.scene() == persistent_.get()) return;
  assert(!root.parent() && "only root objects are kept across loads");
  persistent_->adoptRoot(root.scene().releaseRoot(root));
}

Scene& Engine::sceneOf(const GameObject& object) { return object.scene(); }

HookId Engine::addHook(Phase phase, std::function<void()> hook) {
  // The counter is shared by every engine of the process and starts at 1, so an id left over from
  // an earlier engine can't match a hook of a later one.
  static std::uint64_t lastId = 0;
  const HookId id{++lastId};
  hooks_[static_cast<std::size_t>(phase)].push_back({id, std::move(hook)});
  return id;
}

void Engine::removeHook(HookId id) {
  assert(!runningHooks_ && "a hook is removed between frames, not while the hooks run");
  for (auto& phase : hooks_) std::erase_if(phase, [id](const InstalledHook& h) { return h.id == id; });
}

bool Engine::hasHook(HookId id) const {
  for (const auto& phase : hooks_)
    for (const InstalledHook& h : phase)
      if (h.id == id) return true;
  return false;
}

// An earlier component's step may disable or destroy a later one, so each is checked again just
// before its turn. The raw pointers last through the walk because destroyed objects are taken
// apart only in the destruction step.
void Engine::forEachActive(const std::function<void(Component&)>& fn) {
  snapshot_.clear();
  persistent_->snapshotActiveComponents(snapshot_);
  active_->snapshotActiveComponents(snapshot_);
  // Copy: a step may start a nested walk (a lifecycle call that builds objects).
  const std::vector<Component*> list = snapshot_;
  for (Component* c : list)
    if (c->isActiveAndEnabled() && !c->gameObject().destroyPending()) fn(*c);
}

std::string_view framePhaseName(FramePhase phase) {
  // Indexed by FramePhase, so the order must follow the enum: late_update is entry 9, as
  // lateUpdate is 9. A name left out at the end would compile and read as empty.
  static constexpr std::array<std::string_view, kFramePhaseCount> names = {
      "input",      "physics",     "task_completions", "start",        "update",
      "routines",   "delayed_calls", "tweens",         "animation",    "late_update",
      "render",     "end_of_frame", "destruction",     "scene_load",   "commit"};
  return names[static_cast<std::size_t>(phase)];
}

void Engine::runFrame() {
  using clock = std::chrono::steady_clock;
  const auto frameStart = clock::now();
  inFrame_ = true;
  timings_ = {};
  clock_.tick(time_);
  auto runHooks = [&](Phase p) {
    runningHooks_ = true;
    for (auto& h : hooks_[static_cast<std::size_t>(p)]) h.run();
    runningHooks_ = false;
  };
  // Each step's time ends where the next one's begins, so the steps add up to
  // the frame.
  auto mark = clock::now();
  // Books the time since the last mark and moves the mark: with marks at 0, 2 and 5 ms, two steps
  // get 2 and 3 ms. The clock tick comes before the first mark, so it counts in the total but in
  // no step.
  auto booked = [&](FramePhase p) {
    const auto now = clock::now();
    timings_[p] = std::chrono::duration<double, std::milli>(now - mark).count();
    mark = now;
  };

  runHooks(Phase::input);
  booked(FramePhase::input);
  runHooks(Phase::physics);
  booked(FramePhase::physics);

  tasks_.runCompletions();
  booked(FramePhase::taskCompletions);

  forEachActive([](Component& c) {
    auto& s = c.lifeState();
    if (!s.started) {
      s.started = true;
      c.start();
    }
  });
  booked(FramePhase::start);
  forEachActive([](Component& c) { c.update(); });
  booked(FramePhase::update);

  routines_.resumeTimed(time_.time, time_.frame);
  booked(FramePhase::routines);
  delayedCalls_.run(time_.time, time_.frame);
  booked(FramePhase::delayedCalls);
  tweens_.update(time_.deltaTime);
  booked(FramePhase::tweens);
  runHooks(Phase::animation);
  booked(FramePhase::animation);

  // A component that appeared after this frame's start step has not started yet; it gets no
  // lateUpdate until a later frame has started it.
  forEachActive([](Component& c) {
    if (c.lifeState().started) c.lateUpdate();
  });
  booked(FramePhase::lateUpdate);

  runHooks(Phase::render);
  booked(FramePhase::render);

  routines_.resumeEndOfFrame();
  booked(FramePhase::endOfFrame);

  persistent_->collectDestroyed();
  active_->collectDestroyed();
  routines_.sweep();
  booked(FramePhase::destruction);

  if (pendingLoad_) {
    const auto key = *pendingLoad_;
    // Cleared before the load, because the new scene may itself request one while it is built or
    // begins. inFrame_ is still true then, so that request is kept for the end of the next frame.
    pendingLoad_.reset();
    if (const SceneEntry* e = lookup(key)) performLoad(*e);
  }
  booked(FramePhase::sceneLoad);
  // From here a loadScene call, such as one from a commit hook, takes effect at once.
  inFrame_ = false;

  runHooks(Phase::commit);
  booked(FramePhase::commit);
  timings_.total = msSince(frameStart);
}

}  // namespace vl
