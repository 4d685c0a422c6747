// Background tasks: where completions run, tasks started before the first
// frame, completing one at once, cancellation with the scene and the owner,
// a pool of one worker, and parallelFor.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

#include "platform/core/engine.h"
#include "platform/core/tasks.h"
#include "platform/os/log.h"
#include "platform/support/engine_fixture.h"

using namespace vl;

namespace {

using Gate = std::shared_ptr<std::promise<void>>;
Gate makeGate() { return std::make_shared<std::promise<void>>(); }
// A job's body that says it has started and waits for its gate.
void heldUntil(const std::shared_future<void>& gate, std::atomic<bool>& started) {
  started = true;
  gate.wait();
}

// Notes the thread it dies on: what a task holds must be freed on the frame thread.
struct Probe {
  // Shared by all copies of a probe, so one copy freed on the wrong thread is enough to set it. It
  // is atomic because that write may come from a worker.
  std::shared_ptr<std::atomic<bool>> freedOffFrameThread;
  std::thread::id frameThread;
  Probe(std::shared_ptr<std::atomic<bool>> flag) : freedOffFrameThread(std::move(flag)), frameThread(std::this_thread::get_id()) {}
  // A copy keeps the original's frameThread instead of noting the thread that makes the copy.
  // Having a declared copy constructor also means that moving a probe copies it, so each instance
  // is checked as it dies.
  Probe(const Probe&) = default;
  ~Probe() {
    if (std::this_thread::get_id() != frameThread) *freedOffFrameThread = true;
  }
};

class TasksTest : public test::EngineTest {
 protected:
  explicit TasksTest(int workers = 0) : EngineTest(workers) {}
  // Completions are handed over during frames, so waiting means running frames. The result is
  // false if tasks are still pending when framesUntil gives up.
  bool settle() {
    return framesUntil([] { return pendingTaskCount() == 0; });
  }
};

// With a single worker, a job that blocks keeps those behind it in the queue, which makes
// "running" and "queued" certain states.
class OneWorkerTest : public TasksTest {
 protected:
  OneWorkerTest() : TasksTest(1) {}
};

// Starts a task from its first update and records where the completion ran.
class Starter : public Component {
 public:
  Starter(std::vector<std::string>& log) : log_(log) {}
  void update() override {
    log_.push_back("starter:update");
    // The update is logged in each frame, but the task is started only in the first.
    if (started_) return;
    started_ = true;
    runTask(
        *this, [] { return std::this_thread::get_id(); },
        [this](std::thread::id worker) {
          jobThread = worker;
          log_.push_back("done");
        });
  }
  std::thread::id jobThread;

 private:
  std::vector<std::string>& log_;
  bool started_ = false;
};

}  // namespace

TEST_F(TasksTest, TheCompletionRunsInItsPhaseBetweenInputAndUpdateOnTheFrameThread) {
  engine.addHook(Phase::input, [&] { journal.push_back("input"); });
  GameObject& o = scene().createObject("o");
  auto& starter = o.addComponent<Starter>(journal);
  o.addComponent<test::Journal>(journal, "after");
  ASSERT_TRUE(framesUntil([&] { return std::find(journal.begin(), journal.end(), "done") != journal.end(); }));
  const auto done = std::find(journal.begin(), journal.end(), "done");
  // Makes sure there is an entry before "done", since the next check steps back by one.
  ASSERT_GE(done - journal.begin(), 1);
  EXPECT_EQ(*(done - 1), "input") << "completions come right after the input phase";
  // Frames are run whole, so the update that follows the completion in the same frame is already
  // in the journal.
  ASSERT_NE(done + 1, journal.end());
  EXPECT_EQ(*(done + 1), "starter:update") << "and before the first update of the frame";
  EXPECT_NE(starter.jobThread, std::this_thread::get_id()) << "the job ran on a worker";
  EXPECT_GE(taskWorkerCount(), 1);
}

// What the app does while its window opens: tasks started before any frame
// run at once, at the frame thread's scheduling, and complete in the first
// frame's completions phase; once frames run the workers yield.
TEST_F(TasksTest, TasksStartedBeforeTheFirstFrameCompleteInItsCompletionsPhase) {
  auto policy = [] {
#if defined(__linux__)
    return sched_getscheduler(0);
#else
    return 0;
#endif
  };
  int earlyPolicy = -1;
  const TaskId early = runAppTask(policy, [&](int p) {
    earlyPolicy = p;
    journal.push_back("early done");
  });
  engine.addHook(Phase::input, [&] { journal.push_back("input"); });
  GameObject& o = scene().createObject("o");
  o.addComponent<test::Journal>(journal, "o");
  // Finished, not merely returning: only a finished job completes in a phase.
  while (taskStage(early) != TaskStage::finished) std::this_thread::yield();
  frames(1);
  const auto input = std::find(journal.begin(), journal.end(), "input");
  ASSERT_LE(input + 3, journal.end());
  EXPECT_EQ(std::vector<std::string>(input, input + 3), (std::vector<std::string>{"input", "early done", "o:start"}))
      << "the first frame's completions phase takes what was started before it";
  EXPECT_EQ(earlyPolicy, policy()) << "before frames run, a worker works at the frame thread's scheduling";
  int laterPolicy = -1;
  runAppTask(policy, [&](int p) { laterPolicy = p; });
  ASSERT_TRUE(settle());
#if defined(__linux__)
  EXPECT_EQ(laterPolicy, SCHED_BATCH) << "once frames run, workers yield to the frame thread";
#endif
}

TEST_F(OneWorkerTest, CompletingATaskNowRunsItHereOrWaitsForItsWorker) {
  auto gate = makeGate();
  std::atomic<bool> running{false};
  std::vector<std::string> ran;
  const TaskId busy = runAppTask(
      [&, wait = gate->get_future().share()] {
        running = true;
        wait.wait();
        return std::this_thread::get_id();
      },
      [&](std::thread::id worker) {
        ran.push_back("busy");
        EXPECT_NE(worker, std::this_thread::get_id());
      });
  const TaskId queued = runAppTask([] { return std::this_thread::get_id(); }, [&](std::thread::id where) {
    ran.push_back("queued");
    EXPECT_EQ(where, std::this_thread::get_id()) << "a job no worker took runs on the caller";
  });
  const TaskId cancelled = runAppTask([] {}, [&] { ran.push_back("cancelled"); });
  while (!running) std::this_thread::yield();
  EXPECT_EQ(taskStage(busy), TaskStage::running);
  EXPECT_EQ(taskStage(queued), TaskStage::queued);

  EXPECT_TRUE(completeTaskNow(queued));
  EXPECT_EQ(ran, std::vector<std::string>{"queued"}) << "completed in the call, ahead of the busy one";
  cancelTask(cancelled);
  EXPECT_FALSE(completeTaskNow(cancelled));
  std::thread opener([gate] { gate->set_value(); });
  EXPECT_TRUE(completeTaskNow(busy)) << "a running job is waited for";
  opener.join();
  EXPECT_EQ(ran, (std::vector<std::string>{"queued", "busy"}));
  EXPECT_FALSE(completeTaskNow(busy)) << "a task completes once";
  EXPECT_EQ(taskStage(busy), TaskStage::none);
  EXPECT_FALSE(taskPending(busy));
  frames(2);
  EXPECT_EQ(ran.size(), 2u) << "nothing completes a second time in the phase";
  EXPECT_EQ(pendingTaskCount(), 0u);
}

// What a frame step asks for while it is on its way: a queued job runs here,
// a running one is let go (its completion never comes) and made by the caller.
TEST_F(OneWorkerTest, CompletingUnlessRunningLetsARunningJobGo) {
  const Gate gate = makeGate();
  std::atomic<bool> running{false};
  std::vector<std::string> ran;
  // Holds the one worker until the gate opens.
  const TaskId busy = runAppTask([&running, wait = gate->get_future().share()] { heldUntil(wait, running); },
                                 [&] { ran.push_back("busy"); });
  const TaskId queued = runAppTask([] {}, [&] { ran.push_back("queued"); });
  while (!running) std::this_thread::yield();

  EXPECT_TRUE(completeTaskUnlessRunning(queued));
  EXPECT_FALSE(completeTaskUnlessRunning(busy)) << "not waited for";
  gate->set_value();
  ASSERT_TRUE(framesUntil([] { return pendingTaskCount() == 0; }));
  EXPECT_EQ(ran, std::vector<std::string>{"queued"}) << "the running job was cancelled";
}

TEST_F(OneWorkerTest, ASceneThatEndsTakesItsTasksAlong) {
  engine.registerScene({-1, "next", [](Scene&) {}});
  auto freedOff = std::make_shared<std::atomic<bool>>(false);
  auto gate = makeGate();
  std::atomic<bool> running{false}, queuedRan{false};
  int completions = 0;
  GameObject& o = scene().createObject("owner");
  auto& owner = o.addComponent<test::Journal>(journal, "owner");
  // The first job is under way when the scene ends, the second still queued.
  runTask(
      owner,
      [&, wait = gate->get_future().share(), probe = Probe(freedOff)] {
        running = true;
        wait.wait();
        return std::vector<int>(1000, 7);  // the result outlives the scene
      },
      [&](std::vector<int>) { ++completions; });
  // No owner is given, so this task belongs to the scene and goes with it. The one worker is held
  // by the job above, so this one cannot have started.
  runTask([&] { queuedRan = true; }, [&] { ++completions; });
  // Adds 100 where the others add 1, so the final total tells which completions ran.
  const TaskId app = runAppTask([] { return 1; }, [&](int) { completions += 100; });
  while (!running) std::this_thread::yield();
  engine.loadScene("next");
  // The two are the blocked job and the app's task, which is not tied to the scene.
  EXPECT_EQ(pendingTaskCount(), 2u) << "the running job stays until it finishes; the queued one is gone";
  gate->set_value();
  ASSERT_TRUE(settle());
  EXPECT_EQ(completions, 100) << "only the app's task completes";
  EXPECT_FALSE(queuedRan) << "a job that had not started never runs";
  EXPECT_FALSE(taskPending(app));
  EXPECT_FALSE(*freedOff) << "what a job holds is freed on the frame thread";
}

TEST_F(TasksTest, ACompletionIsDroppedWithItsOwnerOrWhenCancelled) {
  GameObject& a = scene().createObject("a");
  GameObject& b = scene().createObject("b");
  auto& gone = a.addComponent<test::Journal>(journal, "a");
  auto& stays = b.addComponent<test::Journal>(journal, "b");
  auto gate = makeGate();
  std::vector<std::string> ran;
  // A shared future can be waited on by several jobs, so one set_value releases all three.
  auto wait = gate->get_future().share();
  runTask(gone, [wait] { wait.wait(); }, [&] { ran.push_back("destroyed owner"); });
  const TaskId cancelled = runTask(stays, [wait] { wait.wait(); }, [&] { ran.push_back("cancelled"); });
  runTask(stays, [wait] { wait.wait(); }, [&] { ran.push_back("kept"); });
  a.destroy();
  // The frame carries out the destruction while the jobs still wait at the gate, so the owner is
  // gone before its job can finish.
  frames(1);
  cancelTask(cancelled);
  // Cancelling takes effect at once for the caller, even though the job itself cannot have
  // finished yet.
  EXPECT_FALSE(taskPending(cancelled));
  gate->set_value();
  ASSERT_TRUE(settle());
  EXPECT_EQ(ran, std::vector<std::string>{"kept"});
}

TEST_F(OneWorkerTest, OneWorkerCompletesEverythingInStartOrder) {
  EXPECT_EQ(taskWorkerCount(), 1);
  std::vector<int> order;
  std::atomic<long> sum{0};
  for (int i = 0; i < 40; ++i)
    runTask(
        [i, &sum] {
          // A job may split its own work; with the one worker busy here the
          // job itself does all of it.
          parallelFor(100, [&](std::size_t k) { sum += long(k); });
          return i;
        },
        [&](int v) { order.push_back(v); });
  std::vector<int> items(5000, 0);
  // Called on the frame thread while the worker may be busy with the queue. It must return only
  // when each item is done, because the items are read straight afterwards.
  parallelFor(items.size(), [&](std::size_t k) { items[k] = int(k) * 2; });
  for (std::size_t k = 0; k < items.size(); ++k) ASSERT_EQ(items[k], int(k) * 2);
  ASSERT_TRUE(settle());
  ASSERT_EQ(order.size(), 40u);
  // One worker takes the jobs in the order they were queued, so results follow that order.
  for (int i = 0; i < 40; ++i) EXPECT_EQ(order[i], i);
  // The numbers 0 to 99 add up to 4950, once for each of the 40 jobs.
  EXPECT_EQ(sum.load(), 40L * 4950);
}

// Jobs queued behind wait for those started after them without it, and run
// among themselves in start order.
TEST_F(OneWorkerTest, JobsQueuedBehindLetLaterJobsGoFirst) {
  Gate gate = makeGate();
  std::atomic<bool> running{false};
  runAppTask([&running, wait = gate->get_future().share()] { heldUntil(wait, running); }, [] {});
  ASSERT_TRUE(framesUntil([&] { return running.load(); }));
  std::vector<std::string> ran;  // written by the one worker, read once it is idle
  auto job = [&ran](std::string name) {
    return [&ran, name] { ran.push_back(name); };
  };
  runAppTaskBehind(job("behind 1"), [] {});
  runAppTask(job("app"), [] {});
  runAppTaskBehind(job("behind 2"), [] {});
  runTask(job("scene"), [] {});
  gate->set_value();
  ASSERT_TRUE(settle());
  EXPECT_EQ(ran, (std::vector<std::string>{"app", "scene", "behind 1", "behind 2"}));
}

TEST_F(TasksTest, ParallelForCoversEveryItemOnceAcrossThreads) {
  for (std::size_t count : {0u, 1u, 7u, 1000u}) {
    // Counters are atomic because several threads may raise them; a skipped item would read 0 and
    // a repeated one 2. A count of 0 must simply return.
    std::vector<std::atomic<int>> hits(count);
    parallelFor(count, [&](std::size_t i) { ++hits[i]; });
    for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(hits[i].load(), 1) << "item " << i << " of " << count;
  }
}

TEST_F(TasksTest, AJobThatThrowsIsLoggedAndItsCompletionDropped) {
  bool ran = false;
  // The return type is spelled out because a lambda that only throws would be deduced as void,
  // while the completion takes an int.
  runTask([]() -> int { throw std::runtime_error("disk on fire"); }, [&](int) { ran = true; });
  ASSERT_TRUE(settle());
  EXPECT_FALSE(ran);
  EXPECT_TRUE(log::contains("[Tasks] a job failed: disk on fire"));
}

TEST(TasksWithoutEngine, ParallelForRunsOnTheCaller) {
  // This is a plain TEST without the engine fixture; an engine left over from elsewhere would make
  // the checks below meaningless.
  ASSERT_FALSE(hasEngine());
  std::vector<std::thread::id> seen(10);
  parallelFor(seen.size(), [&](std::size_t i) { seen[i] = std::this_thread::get_id(); });
  for (const auto& id : seen) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_EQ(taskWorkerCount(), 0);
}
