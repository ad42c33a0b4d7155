#pragma once

// The only engine header that includes <coroutine>: a build on a standard
// library that still ships it as <experimental/coroutine> maps it here.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

#include <cstdint>
#include <exception>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class Scheduler;
struct RoutineState;

// Return type of a timed routine: a member or free function written as a
// C++20 coroutine that co_awaits the waits below. It does nothing until it is
// handed to Component::StartRoutine, which runs it at once up to its first wait.
// Take parameters by value: a routine outlives the call that made it.
class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

 private:
  friend class Scheduler;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

// What a suspended routine is waiting for.
enum class WakeKind { None, GameTime, UnscaledTime, NextFrame, OtherRoutine, Ready };

struct RoutineState : std::enable_shared_from_this<RoutineState> {
  std::coroutine_handle<Routine::promise_type> handle;
  Component* owner = nullptr;
  Scheduler* scheduler = nullptr;
  uint64_t id = 0;

  WakeKind wake = WakeKind::None;
  double wakeAt = 0;            // game or unscaled time, by wake kind
  uint64_t suspendedFrame = 0;  // never resumed in the frame it suspended
  std::shared_ptr<RoutineState> awaited;
  std::vector<std::weak_ptr<RoutineState>> waiters;

  bool running = false;   // inside resume()
  bool finished = false;  // ran to its end or was stopped
  bool stopRequested = false;
};

// Names a started routine: ask whether it still runs, stop it, or wait for it.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}

  bool IsRunning() const { return state_ && !state_->finished; }
  explicit operator bool() const { return static_cast<bool>(state_); }
  const std::shared_ptr<RoutineState>& state() const { return state_; }

  // co_await handle: resumes when that routine ends (also if it is stopped).
  auto operator co_await() const;

 private:
  std::shared_ptr<RoutineState> state_;
};

// Parks the awaiting routine with its wake condition. Shared by the waits.
struct WaitAwaiter {
  WakeKind kind;
  double seconds = 0;
  std::shared_ptr<RoutineState> target;

  bool await_ready() const noexcept { return kind == WakeKind::OtherRoutine && (!target || target->finished); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};

// Resumes on the first frame at whose start `seconds` of game time have
// passed; 0 still resumes on a later frame. Stands still while time scale is 0.
inline WaitAwaiter Wait(float seconds) { return {WakeKind::GameTime, seconds, nullptr}; }
// The same in real (unscaled) time: runs while the game is paused.
inline WaitAwaiter WaitUnscaled(float seconds) { return {WakeKind::UnscaledTime, seconds, nullptr}; }
// Resumes on the next frame.
inline WaitAwaiter NextFrame() { return {WakeKind::NextFrame, 0, nullptr}; }
inline WaitAwaiter WaitFor(const RoutineHandle& routine) { return {WakeKind::OtherRoutine, 0, routine.state()}; }

inline auto RoutineHandle::operator co_await() const { return WaitFor(*this); }

// Runs the routines of one engine: starts them, parks them at their waits and
// resumes them once per frame, after the updates, in the order they suspended.
class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  // Clock readings the waits compare against; set by the engine each frame.
  void SetClock(double gameTime, double unscaledTime, uint64_t frame);

  RoutineHandle Start(Routine routine, Component* owner);
  void Stop(const std::shared_ptr<RoutineState>& state);
  void StopAllOf(Component* owner);
  // Resumes every parked routine whose wait is over.
  void ResumeDue();

  size_t parkedCount() const { return parked_.size(); }
  size_t runningCount() const;

 private:
  friend struct WaitAwaiter;
  void Park(RoutineState& state);
  void Resume(const std::shared_ptr<RoutineState>& state);
  void Finish(const std::shared_ptr<RoutineState>& state, bool completed);
  bool IsDue(const RoutineState& state) const;

  double gameTime_ = 0;
  double unscaledTime_ = 0;
  uint64_t frame_ = 0;
  uint64_t nextId_ = 1;
  std::vector<std::shared_ptr<RoutineState>> live_;  // every unfinished routine
  // How many of live_ each owner has: most destroyed components own none, and
  // need not scan the list.
  std::unordered_map<const Component*, size_t> ownedCounts_;
  std::vector<std::shared_ptr<RoutineState>> parked_;  // suspended on a timed or frame wait, in order
};

}  // namespace engine
