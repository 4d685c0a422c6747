#pragma once
// Timed routines: C++20 coroutines that advance once per frame.
//
//   vl::Routine Blink(Eyes& eyes) {
//     for (;;) {
//       co_await vl::waitSeconds(3);
//       eyes.close();
//       co_await vl::nextFrame();
//       eyes.open();
//     }
//   }
//   component.startRoutine(Blink(eyes));
//
// A routine runs at once up to its first wait. Waits:
//   waitSeconds(s)  resumes in the routine phase of the first later frame whose
//                   time has reached start + s; a zero wait lasts to the next
//                   frame.
//   nextFrame()     resumes in the next frame's routine phase.
//   endOfFrame()    resumes after this frame has been drawn.
// A routine may `co_await` another Routine, which then runs to its end first.
// A routine ends when its body returns, when its component's object is
// destroyed or deactivated, or when its scene ends; an ending routine's frame
// is destroyed, running the destructors of its locals.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace vl {

using RoutineId = std::uint64_t;

enum class WaitKind { none, seconds, frame, endOfFrame };

// What the innermost running coroutine of one routine waits for.
struct RoutineWait {
  WaitKind kind = WaitKind::none;
  double until = 0;          // WaitKind::seconds: scene time to reach
  std::uint64_t afterFrame = 0;  // resumes only in a later frame than this
  std::coroutine_handle<> leaf;  // the coroutine to resume
  bool finished = false;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait* wait = nullptr;        // shared by the whole chain of one routine
    std::coroutine_handle<> continuation;  // the routine that awaits this one
    RoutineWait ownWait;                   // used when this is the outermost routine

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.continuation) {
          p.wait->leaf = p.continuation;
          return p.continuation;
        }
        p.wait->finished = true;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it inside the caller's chain.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller) noexcept {
    auto& p = handle_.promise();
    p.wait = caller.promise().wait;
    p.continuation = caller;
    p.wait->leaf = handle_;
    p.wait->kind = WaitKind::none;
    return handle_;
  }
  void await_resume() const noexcept {}

  // Engine side: begin running as an outermost routine.
  RoutineWait& beginAsRoot() {
    auto& p = handle_.promise();
    p.wait = &p.ownWait;
    p.ownWait.leaf = handle_;
    return p.ownWait;
  }
  std::coroutine_handle<promise_type> handle() const { return handle_; }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<promise_type> handle_;
};

// The frame and time a wait starts from; set by the engine.
struct RoutineClock {
  double time = 0;
  std::uint64_t frame = 0;
};
RoutineClock routineClock();

struct WaitSecondsAwaiter {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    auto* w = h.promise().wait;
    const RoutineClock c = routineClock();
    w->kind = WaitKind::seconds;
    w->until = c.time + seconds;
    w->afterFrame = c.frame;
    w->leaf = h;
  }
  void await_resume() const noexcept {}
};

struct WaitFrameAwaiter {
  WaitKind kind;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    auto* w = h.promise().wait;
    w->kind = kind;
    w->afterFrame = routineClock().frame;
    w->leaf = h;
  }
  void await_resume() const noexcept {}
};

inline WaitSecondsAwaiter waitSeconds(float seconds) { return {seconds}; }
inline WaitFrameAwaiter nextFrame() { return {WaitKind::frame}; }
inline WaitFrameAwaiter endOfFrame() { return {WaitKind::endOfFrame}; }

}  // namespace vl
