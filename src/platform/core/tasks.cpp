#include "platform/core/tasks.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <condition_variable>
#include <deque>
#include <exception>
#include <iterator>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/os/log.h"

namespace vl {
namespace {

// A worker yields to the frame thread. Woken with a long job (a PNG to
// encode) it would otherwise take the core of the thread that woke it, and
// on a busy machine the frame that started the job lost milliseconds inside
// the call that started it. A batch thread never preempts anyone when it
// wakes, and at a background nice level it gets the smaller share of a
// core it has to share.
void runBelowTheFrameThread() {
#if defined(__linux__)
  const sched_param none{};
  pthread_setschedparam(pthread_self(), SCHED_BATCH, &none);
  constexpr int kBackgroundNice = 10;  // what Android calls a background thread
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kBackgroundNice);
#endif
}

constexpr std::string_view kTag = "Tasks";

enum class Stage { queued, running, finished };

struct Task {
  std::function<void()> job;
  std::function<void()> done;
  const Scene* scene = nullptr;
  std::shared_ptr<LifeToken> guard;
  Stage stage = Stage::queued;
  bool dropped = false;  // cancelled while running, or the job threw
  bool behind = false;   // queued behind the others (runAppTaskBehind)
};

// One parallelFor: items are taken by whoever comes first. A helper that
// starts after the last item was taken only reads the counters, so the
// caller may return (and `body` go) as soon as every item is done.
struct Spread {
  std::size_t count = 0;
  // Points at the caller's function, so it may be followed only after taking an index below count:
  // the caller cannot return until that item is done.
  const std::function<void(std::size_t)>* body = nullptr;
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::mutex mutex;
  std::condition_variable allDone;

  void work() {
    // Each thread overshoots once before it stops. With 3 items and 2 threads, the indices 0, 1
    // and 2 are worked, and 3 and 4 just end the loops.
    for (std::size_t i; (i = next.fetch_add(1)) < count;) {
      (*body)(i);
      if (done.fetch_add(1) + 1 == count) {
        // The lock keeps the wake-up from falling between the caller's check of done and its going
        // to sleep, where it would be lost.
        std::lock_guard lock(mutex);
        allDone.notify_all();
      }
    }
  }
};

// Runs a job; false (and a log line) when it threw.
bool runJob(Task& task) {
  // An exception that left a worker's thread function would terminate the program.
  try {
    task.job();
    return true;
  } catch (const std::exception& e) {
    log::error(kTag, std::string("a job failed: ") + e.what());
  } catch (...) {
    log::error(kTag, "a job failed");
  }
  return false;
}

// Runs a task's job with the pool's lock let go meanwhile, and marks how it
// ended; the lock is held again on return.
void runReleasingLock(std::unique_lock<std::mutex>& lock, Task& task) {
  task.stage = Stage::running;
  lock.unlock();
  const bool ok = runJob(task);
  lock.lock();
  task.stage = Stage::finished;
  if (!ok) task.dropped = true;
}

}  // namespace

struct TaskPool::State {
  mutable std::mutex mutex;
  std::condition_variable wake;
  // A job a worker finished, for completeNow waiting on one.
  std::condition_variable jobEnded;
  bool stopping = false;
  std::uint64_t lastId = 0;
  // Ordered by id, which is the order tasks started in.
  std::map<std::uint64_t, std::unique_ptr<Task>> tasks;
  // Waiting jobs, oldest first, those queued behind the others at the end.
  std::deque<std::uint64_t> queue;
  // parallelFor helpers go before tasks: a frame thread waits on them.
  std::deque<std::shared_ptr<Spread>> spreads;
  std::vector<std::jthread> threads;

  // Set by the first task completions phase: from then on the frame loop
  // runs and the workers yield to it. Before it, the frame thread only
  // waits for the start-up jobs, which then run at its own priority.
  std::atomic<bool> framesRunning{false};

  void workerLoop() {
    bool below = false;
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return stopping || !spreads.empty() || !queue.empty(); });
      if (!below && framesRunning.load()) {
        runBelowTheFrameThread();
        below = true;
      }
      if (!spreads.empty()) {
        std::shared_ptr<Spread> spread = std::move(spreads.front());
        spreads.pop_front();
        lock.unlock();
        spread->work();
        lock.lock();
        continue;
      }
      if (stopping) return;
      const std::uint64_t id = queue.front();
      queue.pop_front();
      runReleasingLock(lock, *tasks.at(id));
      jobEnded.notify_all();
    }
  }

  // Takes the tasks of `which` out of the table; a running one is only marked.
  // The caller frees what comes back outside the lock.
  template <class Which>
  std::vector<std::unique_ptr<Task>> drop(Which which) {
    // Declared before the lock, and handed to the caller, so captured objects are destroyed with
    // the mutex free; a destructor that cancels another task would otherwise deadlock.
    std::vector<std::unique_ptr<Task>> gone;
    std::lock_guard lock(mutex);
    for (auto it = tasks.begin(); it != tasks.end();) {
      Task& t = *it->second;
      if (!which(it->first, t)) {
        ++it;
        continue;
      }
      // The worker is still using the job, so the task stays until runCompletions() removes it
      // without calling its completion.
      if (t.stage == Stage::running) {
        t.dropped = true;
        ++it;
        continue;
      }
      // An id left in the queue would make tasks.at() throw in the worker that took it.
      if (t.stage == Stage::queued) std::erase(queue, it->first);
      gone.push_back(std::move(it->second));
      it = tasks.erase(it);
    }
    return gone;
  }
};

int TaskPool::defaultWorkers() {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  // 4 cores give 3 workers and 16 give 7. An unknown core count is reported as 0, which becomes -1
  // and is raised to 1.
  return std::clamp(cores - 1, 1, 7);
}

TaskPool::TaskPool(int workers) : s_(std::make_unique<State>()) {
  if (workers <= 0) workers = defaultWorkers();
  for (int i = 0; i < workers; ++i) {
    try {
      s_->threads.emplace_back([s = s_.get()] { s->workerLoop(); });
    } catch (const std::system_error& e) {
      log::warn(kTag, std::string("a worker could not start: ") + e.what());
      // Keeps the workers that did start.
      break;
    }
  }
  if (s_->threads.empty()) log::warn(kTag, "no worker thread: jobs run on the frame thread");
}

TaskPool::~TaskPool() { shutdown(); }

void TaskPool::shutdown() {
  {
    std::lock_guard lock(s_->mutex);
    s_->stopping = true;
  }
  s_->wake.notify_all();
  s_->threads.clear();  // joins; running jobs finish first
  // Lives outside the locked block, so the leftover tasks are freed after the mutex is released
  // and after the workers have been joined.
  std::map<std::uint64_t, std::unique_ptr<Task>> left;
  {
    std::lock_guard lock(s_->mutex);
    left.swap(s_->tasks);
    s_->queue.clear();
  }
}

TaskId TaskPool::submit(std::function<void()> job, std::function<void()> done, const Scene* scene,
                        std::shared_ptr<LifeToken> guard, bool behind) {
  assert(job && done && "a task needs a job and a completion");
  auto task = std::make_unique<Task>();
  task->job = std::move(job);
  task->done = std::move(done);
  task->scene = scene;
  task->guard = std::move(guard);
  task->behind = behind;
  TaskId id;
  {
    std::lock_guard lock(s_->mutex);
    assert(!s_->stopping && "a task was started after the pool stopped");
    id.value = ++s_->lastId;
    s_->tasks.emplace(id.value, std::move(task));
    auto at = s_->queue.end();
    if (!behind)
      while (at != s_->queue.begin() && s_->tasks.at(*std::prev(at))->behind) --at;
    s_->queue.insert(at, id.value);
  }
  s_->wake.notify_one();
  return id;
}

void TaskPool::cancel(TaskId id) {
  s_->drop([&](std::uint64_t key, const Task&) { return key == id.value; });
}

void TaskPool::cancelScene(const Scene& scene) {
  s_->drop([&](std::uint64_t, const Task& t) { return t.scene == &scene; });
}

bool TaskPool::pending(TaskId id) const {
  std::lock_guard lock(s_->mutex);
  // A cancelled job may still be running, but its completion is dropped.
  const auto it = s_->tasks.find(id.value);
  return it != s_->tasks.end() && !it->second->dropped;
}

std::size_t TaskPool::pendingCount() const {
  std::lock_guard lock(s_->mutex);
  return s_->tasks.size();
}

int TaskPool::workers() const { return static_cast<int>(s_->threads.size()); }

void TaskPool::runCompletions() {
  s_->framesRunning.store(true);
  if (s_->threads.empty()) {
    // No worker could start: the queued jobs run here rather than never.
    for (;;) {
      Task* task = nullptr;
      {
        std::lock_guard lock(s_->mutex);
        if (s_->queue.empty()) break;
        task = s_->tasks.at(s_->queue.front()).get();
        s_->queue.pop_front();
        task->stage = Stage::running;
      }
      const bool ok = runJob(*task);
      std::lock_guard lock(s_->mutex);
      task->stage = Stage::finished;
      if (!ok) task->dropped = true;
    }
  }
  std::vector<std::uint64_t> ready;
  {
    std::lock_guard lock(s_->mutex);
    for (const auto& [id, t] : s_->tasks)
      if (t->stage == Stage::finished) ready.push_back(id);
  }
  // One at a time: a completion may cancel a task that is due after it.
  for (std::uint64_t id : ready) {
    std::unique_ptr<Task> task;
    {
      std::lock_guard lock(s_->mutex);
      auto it = s_->tasks.find(id);
      if (it == s_->tasks.end()) continue;
      task = std::move(it->second);
      s_->tasks.erase(it);
    }
    if (!task->dropped && (!task->guard || task->guard->alive)) task->done();
  }
}

TaskStage TaskPool::stage(TaskId id) const {
  std::lock_guard lock(s_->mutex);
  const auto it = s_->tasks.find(id.value);
  if (it == s_->tasks.end() || it->second->dropped) return TaskStage::none;
  switch (it->second->stage) {
    case Stage::queued: return TaskStage::queued;
    case Stage::running: return TaskStage::running;
    case Stage::finished: return TaskStage::finished;
  }
  return TaskStage::none;
}

bool TaskPool::completeNow(TaskId id) {
  std::unique_lock lock(s_->mutex);
  const auto it = s_->tasks.find(id.value);
  if (it == s_->tasks.end() || it->second->dropped) return false;
  Task& task = *it->second;
  if (task.stage == Stage::queued) {
    // No worker has taken it: this thread is as fast as any.
    std::erase(s_->queue, id.value);
    runReleasingLock(lock, task);
  }
  s_->jobEnded.wait(lock, [&] { return task.stage == Stage::finished; });
  std::unique_ptr<Task> done = std::move(s_->tasks.at(id.value));
  s_->tasks.erase(id.value);
  lock.unlock();
  if (done->dropped || (done->guard && !done->guard->alive)) return false;
  done->done();
  return true;
}

void TaskPool::parallelFor(std::size_t count, const std::function<void(std::size_t)>& body) {
  if (count == 0) return;
  auto spread = std::make_shared<Spread>();
  spread->count = count;
  spread->body = &body;
  // The caller takes a share too, so 3 items need at most 2 helpers and a single item needs none.
  const std::size_t helpers = std::min(s_->threads.size(), count - 1);
  if (helpers > 0) {
    {
      std::lock_guard lock(s_->mutex);
      // Each queue entry shares ownership, so a helper that arrives after the caller has returned
      // still finds valid counters.
      for (std::size_t i = 0; i < helpers; ++i) s_->spreads.push_back(spread);
    }
    s_->wake.notify_all();
  }
  spread->work();
  std::unique_lock lock(spread->mutex);
  // The caller has run out of items to take, but helpers may still be working on theirs.
  spread->allDone.wait(lock, [&] { return spread->done.load() == count; });
}

// --- Free functions -------------------------------------------------------------------

namespace task_detail {
TaskPool& pool() { return engine().tasks(); }
const Scene* runningScene() { return &engine().activeScene(); }
const Scene* sceneOf(const Component& owner) { return &owner.scene(); }
std::shared_ptr<LifeToken> guardOf(const Component& owner) { return owner.lifeToken(); }
}  // namespace task_detail

void cancelTask(TaskId id) {
  if (hasEngine()) engine().tasks().cancel(id);
}

bool taskPending(TaskId id) { return hasEngine() && engine().tasks().pending(id); }

std::size_t pendingTaskCount() { return hasEngine() ? engine().tasks().pendingCount() : 0; }

TaskStage taskStage(TaskId id) { return hasEngine() ? engine().tasks().stage(id) : TaskStage::none; }

bool completeTaskNow(TaskId id) { return hasEngine() && engine().tasks().completeNow(id); }

bool completeTaskUnlessRunning(TaskId id) {
  if (taskStage(id) == TaskStage::running) {
    cancelTask(id);
    return false;
  }
  return completeTaskNow(id);
}

int taskWorkerCount() { return hasEngine() ? engine().tasks().workers() : 0; }

void parallelFor(std::size_t count, const std::function<void(std::size_t)>& body) {
  if (hasEngine()) {
    engine().tasks().parallelFor(count, body);
    return;
  }
  // Without an engine the items run in index order on the caller.
  for (std::size_t i = 0; i < count; ++i) body(i);
}

}  // namespace vl
