/*
 * Drives coroutines through one scheduler. Start takes over the coroutine frame and runs it to its
 * first wait, where await_suspend records the wake condition and either parks the routine or lists
 * it with the routine it awaits. ResumeDue continues parked routines whose condition holds against
 * the clock last given to SetClock. Every ending of a started routine outside the scheduler's
 * destructor goes through Finish, which frees the frame and wakes the waiters.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Rethrows to recover the exception's type for the log. Nothing propagates further, so the routine
// reaches its final suspend and counts as completed for its waiters.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  RoutineState& s = *h.promise().state;
  Scheduler& scheduler = *s.scheduler;
  s.wake = kind;
  s.suspendedFrame = scheduler.frame_;
  switch (kind) {
    // Wait(1.5) at game time 10 sets wakeAt to 11.5.
    case WakeKind::GameTime: s.wakeAt = scheduler.gameTime_ + seconds; break;
    case WakeKind::UnscaledTime: s.wakeAt = scheduler.unscaledTime_ + seconds; break;
    default: s.wakeAt = 0; break;
  }
  if (kind == WakeKind::OtherRoutine) {
    // Resumed by the target when it ends, not by the frame's pass.
    s.awaited = target;
    // The link is weak because the waiter already holds its target through awaited; two strong
    // links would keep both alive.
    target->waiters.push_back(s.weak_from_this());
  } else {
    scheduler.Park(s);
  }
}

Scheduler::~Scheduler() {
  auto live = std::move(live_);
  for (auto& s : live) {
    // Handles may outlive the scheduler, and this makes them report that the routine no longer
    // runs.
    s->finished = true;
    if (s->handle) s->handle.destroy();
    s->handle = nullptr;
  }
}

void Scheduler::SetClock(double gameTime, double unscaledTime, uint64_t frame) {
  gameTime_ = gameTime;
  unscaledTime_ = unscaledTime;
  frame_ = frame;
}

RoutineHandle Scheduler::Start(Routine routine, Component* owner) {
  if (!routine.handle_) return {};
  auto state = std::make_shared<RoutineState>();
  // Ownership moves to the state; otherwise the Routine parameter's destructor would destroy the
  // frame a second time.
  state->handle = std::exchange(routine.handle_, nullptr);
  state->handle.promise().state = state.get();
  state->owner = owner;
  state->scheduler = this;
  state->id = nextId_++;
  live_.push_back(state);
  // Listed and counted before the first step, since a routine without waits finishes inside Resume
  // and Finish must find both entries.
  if (owner) ++ownedCounts_[owner];
  Resume(state);  // the first step runs at once
  return RoutineHandle(state);
}

void Scheduler::Park(RoutineState& state) { parked_.push_back(state.shared_from_this()); }

bool Scheduler::IsDue(const RoutineState& s) const {
  // A routine suspended in frame 7 is not due before frame 8, even with a wait of 0 seconds.
  if (s.suspendedFrame >= frame_) return false;
  switch (s.wake) {
    case WakeKind::GameTime: return gameTime_ + kGameTimeEpsilon >= s.wakeAt;
    case WakeKind::UnscaledTime: return unscaledTime_ + kGameTimeEpsilon >= s.wakeAt;
    case WakeKind::NextFrame:
    case WakeKind::Ready: return true;
    default: return false;
  }
}

void Scheduler::ResumeDue() {
  // Routines that park during this pass go to the back of the order and wait
  // for a later frame; the rest keep their places.
  auto pass = std::move(parked_);
  parked_.clear();
  std::vector<std::shared_ptr<RoutineState>> kept;
  kept.reserve(pass.size());
  for (auto& s : pass) {
    // Stop leaves the parked entry behind; it is dropped here.
    if (s->finished) continue;
    if (IsDue(*s)) {
      s->wake = WakeKind::None;
      Resume(s);
    } else {
      kept.push_back(s);
    }
  }
  // parked_ now holds only what was parked during the pass. With A, B, C parked and only A due, A
  // waiting again gives B, C, A.
  kept.insert(kept.end(), parked_.begin(), parked_.end());
  parked_ = std::move(kept);
}

void Scheduler::Resume(const std::shared_ptr<RoutineState>& state) {
  if (state->finished || !state->handle) return;
  state->running = true;
  state->handle.resume();
  state->running = false;
  // Checked before stopRequested, so a routine that reaches its end after asking to be stopped
  // still counts as completed.
  if (state->handle.done()) {
    Finish(state, true);
  } else if (state->stopRequested) {
    Finish(state, false);
  }
}

void Scheduler::Stop(const std::shared_ptr<RoutineState>& state) {
  if (!state || state->finished) return;
  if (state->running) {
    // It cannot be destroyed from inside itself; it ends at its next wait.
    state->stopRequested = true;
    return;
  }
  Finish(state, false);
}

void Scheduler::StopAllOf(Component* owner) {
  if (!ownedCounts_.contains(owner)) return;
  // Collected first because Finish erases from live_, which would invalidate the loop over it.
  std::vector<std::shared_ptr<RoutineState>> mine;
  for (auto& s : live_) {
    if (s->owner == owner) mine.push_back(s);
  }
  for (auto& s : mine) Stop(s);
}

void Scheduler::Finish(const std::shared_ptr<RoutineState>& state, bool completed) {
  // Set before the frame is destroyed, so a destructor of one of its locals that calls Stop on
  // this routine returns at once.
  state->finished = true;
  if (state->handle) state->handle.destroy();
  state->handle = nullptr;
  live_.erase(std::remove(live_.begin(), live_.end(), state), live_.end());
  // Routines without an owner were never counted, so the lookup misses. Entries go at zero, which
  // keeps the early exit in StopAllOf exact.
  if (auto owned = ownedCounts_.find(state->owner); owned != ownedCounts_.end() && --owned->second == 0) {
    ownedCounts_.erase(owned);
  }

  auto waiters = std::move(state->waiters);
  for (auto& weak : waiters) {
    auto w = weak.lock();
    if (!w || w->finished || w->awaited != state) continue;
    w->awaited.reset();
    if (completed) {
      Resume(w);
    } else {
      // A stopped target may be ending inside a destruction pass; let the
      // waiter go on in the next routine pass instead of here.
      w->wake = WakeKind::Ready;
      parked_.push_back(w);
    }
  }
}

size_t Scheduler::runningCount() const { return live_.size(); }

}  // namespace engine
