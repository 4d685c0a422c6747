#pragma once
// Background tasks: work that must not hold up a frame (PNG encoding and
// decoding, file writes, picture bakes) runs on a small pool of worker
// threads, and its result comes back on the frame thread.
//
// A task has two halves:
//   job         runs on a worker. It touches nothing of the scene: whatever
//               it reads is captured by value when the task starts (pixels,
//               paths, a copy of the data folder), and it returns its result.
//   completion  runs on the frame thread with the job's result, in the
//               frame's "task completions" phase (1c in platform/core/engine.h):
//               after input, before start and update, so never inside a
//               component's step. The tasks whose jobs have finished by then
//               complete in the order they were started; a task started by a
//               completion completes in a later frame at the earliest.
//
// Owners. A task belongs to a scene and goes with it:
//   runTask(component, job, done)  the component's scene; the completion is
//                                  also dropped once the component is gone
//   runTask(job, done)             the running scene
//   runAppTask(job, done)          the app (the persistent scene): it
//                                  survives loads and ends with the engine
//   runAppTaskBehind(job, done)    the app's too, for work wanted soon but not
//                                  first: its job waits behind every job
//                                  started later by the other three
// Tasks can start as soon as the engine exists, before its first frame (the
// app starts the first scene's decodes while the window opens); they
// complete in the first frame's task completions phase at the earliest.
// When a scene ends, its tasks are cancelled: a job not yet started never
// runs, a job already running finishes on its worker, and no completion of
// that scene runs afterwards. cancelTask does the same for one task.
// Everything a task holds (its job, completion and result) is freed on the
// frame thread, so a captured picture or Ref never dies on a worker.
//
// The pool has a fixed size set from the hardware when the engine starts
// (one worker fewer than the cores, 1 to 7 of them: a phone has few cores,
// and the frame thread and the GPU driver need theirs). Workers run at a
// lower priority than the frame thread once frames run (from the first task
// completions phase), so a job that starts never takes the frame thread's
// core away on a busy machine; before that, the frame thread only waits for
// the start-up jobs, which run at its priority. With no engine
// (tools, some tests) parallelFor runs on the caller alone, and starting a
// task is a programmer error.
//
// A job that throws is logged ("[Tasks] ...") and its completion dropped.
// Frame thread only, except parallelFor's body and the jobs themselves.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/core/ref.h"

namespace vl {

class Component;
class Scene;

struct TaskId {
  std::uint64_t value = 0;  // 0: no task
  friend bool operator==(TaskId, TaskId) = default;
};

// Drops the task: see "Owners" above. An unknown or finished task is ignored.
void cancelTask(TaskId id);
// True until the task's completion has run or been dropped.
bool taskPending(TaskId id);
// Where a task's job is: waiting for a worker, on one, or done with its
// completion still due; `none` for an unknown, completed or dropped task.
enum class TaskStage { none, queued, running, finished };
TaskStage taskStage(TaskId id);
// Runs the task's completion now instead of in a later task completions
// phase, for a result the caller needs in this very step (a scene's build
// taking the pictures whose decodes started before it): a job no worker has
// taken runs on the calling thread, a running one is waited for (once frames
// run, workers yield to the frame thread: in a frame step, wait only for a job
// that is finished or queued, see taskStage). False, with
// nothing run, for an unknown, finished or dropped task (or a job that threw).
bool completeTaskNow(TaskId id);
// The same for a result wanted in a frame step (a picture, model or sound
// asked for while it is still on its way): a finished job's completion, or a
// queued job run here; a job still on a worker is cancelled, not waited for.
// False when nothing ran and the caller must make the result itself.
bool completeTaskUnlessRunning(TaskId id);
// Tasks of every owner not yet completed or dropped, counting a cancelled job
// that is still running (what it holds is freed once it ends).
std::size_t pendingTaskCount();
// Workers of the engine's pool (0 without an engine).
int taskWorkerCount();

// Runs body(i) for every i in [0, count) on the workers and the calling
// thread, and returns when every call has returned. For CPU work the caller
// needs at once, split into items that cost the same; each call must only
// read what it shares with the others and write its own item. The caller
// works too, so a pool busy with long jobs only makes it slower, never stuck.
void parallelFor(std::size_t count, const std::function<void(std::size_t)>& body);

// --- The engine's pool -------------------------------------------------------------
class TaskPool {
 public:
  // 0: sized from the hardware (see above).
  explicit TaskPool(int workers = 0);
  ~TaskPool();
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;

  // `scene` null: the app's. `guard` (may be null): the completion runs only
  // while it is alive.
  // `behind`: queued behind the jobs submitted later without it.
  TaskId submit(std::function<void()> job, std::function<void()> done, const Scene* scene,
                std::shared_ptr<LifeToken> guard, bool behind = false);
  void cancel(TaskId id);
  // Every task of `scene`, before the scene ends.
  void cancelScene(const Scene& scene);
  bool pending(TaskId id) const;
  TaskStage stage(TaskId id) const;
  bool completeNow(TaskId id);
  std::size_t pendingCount() const;
  int workers() const;
  void parallelFor(std::size_t count, const std::function<void(std::size_t)>& body);

  // The "task completions" phase.
  void runCompletions();
  // Drops every task and waits for the running jobs; the engine's last step.
  void shutdown();

  static int defaultWorkers();

 private:
  struct State;
  std::unique_ptr<State> s_;
};

namespace task_detail {
TaskPool& pool();
const Scene* runningScene();
const Scene* sceneOf(const Component& owner);
std::shared_ptr<LifeToken> guardOf(const Component& owner);

// Splits a job returning R and a completion taking R into two closures that
// pass the result through a shared slot.
template <class Job, class Done>
std::pair<std::function<void()>, std::function<void()>> bind(Job job, Done done) {
  using R = std::invoke_result_t<Job&>;
  if constexpr (std::is_void_v<R>) {
    return {std::function<void()>(std::move(job)), std::function<void()>(std::move(done))};
  } else {
    auto slot = std::make_shared<std::optional<R>>();
    return {[job = std::move(job), slot]() mutable { slot->emplace(job()); },
            [done = std::move(done), slot]() mutable { done(std::move(**slot)); }};
  }
}
}  // namespace task_detail

template <class Job, class Done>
TaskId runTask(Component& owner, Job job, Done done) {
  auto [j, d] = task_detail::bind(std::move(job), std::move(done));
  return task_detail::pool().submit(std::move(j), std::move(d), task_detail::sceneOf(owner),
                                    task_detail::guardOf(owner));
}

template <class Job, class Done>
TaskId runTask(Job job, Done done) {
  auto [j, d] = task_detail::bind(std::move(job), std::move(done));
  return task_detail::pool().submit(std::move(j), std::move(d), task_detail::runningScene(), nullptr);
}

template <class Job, class Done>
TaskId runAppTask(Job job, Done done) {
  auto [j, d] = task_detail::bind(std::move(job), std::move(done));
  return task_detail::pool().submit(std::move(j), std::move(d), nullptr, nullptr);
}

template <class Job, class Done>
TaskId runAppTaskBehind(Job job, Done done) {
  auto [j, d] = task_detail::bind(std::move(job), std::move(done));
  return task_detail::pool().submit(std::move(j), std::move(d), nullptr, nullptr, true);
}

}  // namespace vl
