/*
 * Builds the states and transitions of an animation state machine through chained calls, then
 * answers lookups by name while animators play it. Keys and events are put in time order as they
 * are added, because sampling and event firing walk them forward and stop at the first later one.
 * Links between states are plain names, so they may point at states added later; CheckNames looks
 * at them when an animator first binds the controller.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {

template <class T>
Track<T> MakeTrack(std::string target, std::vector<Keyframe<T>> keys, Ease ease) {
  // Stable, so two keys at the same time keep their written order and make a jump: with B then C
  // both at 0.2, sampling blends towards B before 0.2 and starts from C at 0.2.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe<T>& a, const Keyframe<T>& b) { return a.time < b.time; });
  return Track<T>{std::move(target), std::move(keys), ease};
}

}  // namespace

AnimatorState& AnimatorState::Loop() {
  loop = true;
  return *this;
}

AnimatorState& AnimatorState::Next(std::string state) {
  next = std::move(state);
  return *this;
}

AnimatorState& AnimatorState::Scale(std::string target, std::vector<Keyframe<Vec3>> keys, Ease ease) {
  scale.push_back(MakeTrack(std::move(target), std::move(keys), ease));
  return *this;
}

AnimatorState& AnimatorState::Position(std::string target, std::vector<Keyframe<Vec3>> keys, Ease ease) {
  position.push_back(MakeTrack(std::move(target), std::move(keys), ease));
  return *this;
}

AnimatorState& AnimatorState::Alpha(std::string target, std::vector<Keyframe<float>> keys, Ease ease) {
  alpha.push_back(MakeTrack(std::move(target), std::move(keys), ease));
  return *this;
}

AnimatorState& AnimatorState::Event(float time, std::string eventName) {
  // Clamps against the duration AddState stored: in a 0.5 s state, an event at 2 lands at 0.5 and
  // fires at the end.
  AnimationEvent e{std::clamp(time, 0.0f, duration), std::move(eventName)};
  // After any event of the same time, so those fire in the order written.
  auto at = std::upper_bound(events.begin(), events.end(), e.time,
                             [](float t, const AnimationEvent& other) { return t < other.time; });
  events.insert(at, std::move(e));
  return *this;
}

AnimatorTransition& AnimatorTransition::OnTrigger(std::string name) {
  trigger = std::move(name);
  return *this;
}

AnimatorTransition& AnimatorTransition::When(std::string boolName, bool value) {
  bools.push_back({std::move(boolName), value});
  return *this;
}

AnimatorTransition& AnimatorTransition::AfterEnd() {
  hasExitTime = true;
  return *this;
}

AnimatorState& AnimatorController::AddState(std::string name, float duration) {
  AnimatorState fresh;
  fresh.name = std::move(name);
  fresh.duration = std::max(duration, 0.0f);
  for (auto& s : states_) {
    if (s.name == fresh.name) {
      Log::Warning("animator controller: state \"" + fresh.name + "\" added twice; the later one is kept");
      // Overwritten in place, so the state keeps its position (the first one stays the fallback
      // default) and references from the earlier call now see the new content. Tracks and events
      // added before are gone.
      s = std::move(fresh);
      return s;
    }
  }
  // A deque does not move its elements on push_back, which keeps returned references and the
  // animators' state pointers valid.
  states_.push_back(std::move(fresh));
  return states_.back();
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  transitions_.push_back(std::move(t));
  return transitions_.back();
}

AnimatorTransition& AnimatorController::AddTransitionFromAny(std::string to) {
  AnimatorTransition t;
  t.fromAny = true;
  t.to = std::move(to);
  transitions_.push_back(std::move(t));
  return transitions_.back();
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
  for (const auto& s : states_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

const AnimatorState* AnimatorController::defaultState() const {
  if (defaultState_.empty()) return states_.empty() ? nullptr : &states_.front();
  // Null when the named state does not exist; there is no fall back to the first state, so an
  // animator has nothing to enter.
  return FindState(defaultState_);
}

bool AnimatorController::HasTrigger(std::string_view name) const {
  // Transitions without a trigger store an empty name, which would otherwise match here.
  if (name.empty()) return false;
  for (const auto& t : transitions_) {
    if (t.trigger == name) return true;
  }
  return false;
}

bool AnimatorController::HasBool(std::string_view name) const {
  for (const auto& t : transitions_) {
    for (const auto& b : t.bools) {
      if (b.name == name) return true;
    }
  }
  return false;
}

void AnimatorController::ReportUnknown(std::string_view kind, std::string_view name, std::string_view where) const {
  // The kind is part of the key, so "trigger:open" and "bool:open" are reported separately. The
  // place is not, so a second animator with the same mistake stays silent.
  std::string key = std::string(kind) + ":" + std::string(name);
  if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
  reported_.push_back(key);
  Log::Warning(std::string(where) + ": no " + std::string(kind) + " \"" + std::string(name) + "\"");
}

void AnimatorController::CheckNames() const {
  if (checked_) return;
  checked_ = true;
  auto check = [this](const std::string& name) {
    // Empty is legitimate here: no next state, or a transition from any state.
    if (!name.empty() && !FindState(name)) ReportUnknown("state", name, "animator controller");
  };
  if (!defaultState_.empty()) check(defaultState_);
  for (const auto& s : states_) check(s.next);
  for (const auto& t : transitions_) {
    check(t.from);
    // An empty destination is never valid, and check would skip it, so it is reported directly.
    if (t.to.empty()) {
      ReportUnknown("state", t.to, "animator controller");
    } else {
      check(t.to);
    }
  }
}

}  // namespace engine
