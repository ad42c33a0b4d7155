/*
 * Turns a component's own requests into engine state: it sets its flags, then has the engine or
 * its scheduler react. The calls go through object_, which must be set first. The object's
 * movedSleepers_ counts its components with wakeOnMove_ set, so flag and count change together.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

Transform& Component::transform() const { return object_->transform; }
Engine& Component::engine() const { return object_->engine(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Engine& e = engine();
  if (enabled) {
    e.Enable(*this);
  } else {
    e.Disable(*this);
  }
}

void Component::Sleep() {
  // A plain Sleep after SleepUntilMoved cancels the move wake-up, even when already asleep.
  if (wakeOnMove_) {
    wakeOnMove_ = false;
    --object_->movedSleepers_;
  }
  if (asleep_) return;
  asleep_ = true;
  engine().ReadyChanged(*this);
}

void Component::SleepUntilMoved() {
  Sleep();
  // A stale transform passes no further change on to its object (its
  // descendants are stale already): a fresh one hears the next.
  (void)object_->transform.worldVersion();
  // Sleep has just cleared this flag, so a repeated call still counts the component once.
  wakeOnMove_ = true;
  ++object_->movedSleepers_;
}

void Component::Wake() {
  if (!asleep_) return;
  asleep_ = false;
  if (wakeOnMove_) {
    wakeOnMove_ = false;
    --object_->movedSleepers_;
  }
  engine().ReadyChanged(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!object_->activeInHierarchy() || object_->dying_) {
    Log::Warning("routine not started: object \"" + object_->name + "\" is inactive");
    return {};
  }
  return engine().scheduler().Start(std::move(routine), this);
}

void Component::StopRoutine(const RoutineHandle& routine) {
  // An empty handle, or one owned by another component, is ignored.
  if (routine.state() && routine.state()->owner == this) engine().scheduler().Stop(routine.state());
}

void Component::StopAllRoutines() { engine().scheduler().StopAllOf(this); }

}  // namespace engine
