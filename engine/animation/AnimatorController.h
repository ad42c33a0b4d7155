#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/Ease.h"
#include "engine/animation/Track.h"
#include "engine/core/Math.h"

namespace engine {

struct AnimationEvent {
  float time = 0;
  std::string name;
};

// One state of an animator: a timeline of tracks and events. When it ends it
// loops, goes to `next`, or holds its last pose.
struct AnimatorState {
  std::string name;
  float duration = 0;
  bool loop = false;
  std::string next;  // empty: hold the last pose when it ends
  std::vector<Track<Vec3>> scale;
  std::vector<Track<Vec3>> position;  // offsets from the target's rest position
  std::vector<Track<float>> alpha;
  std::vector<AnimationEvent> events;  // sorted by time

  AnimatorState& Loop();
  AnimatorState& Next(std::string state);
  // Keys are sorted by time. Give scales all three components: z is a scale too.
  AnimatorState& Scale(std::string target, std::vector<Keyframe<Vec3>> keys, Ease ease = Ease::Linear);
  // Offsets from where the target stood when first animated. Animate a child
  // ("visual"), not the root, so gameplay can still move the root freely.
  AnimatorState& Position(std::string target, std::vector<Keyframe<Vec3>> keys, Ease ease = Ease::Linear);
  AnimatorState& Alpha(std::string target, std::vector<Keyframe<float>> keys, Ease ease = Ease::Linear);
  // Times outside [0, duration] are clamped into it, so "at the end" is just the duration.
  AnimatorState& Event(float time, std::string name);
};

struct BoolCondition {
  std::string name;
  bool value = true;
};

// A way from one state (or any) to another. Every condition given must hold:
// the trigger is set, each bool has its value, and with exit time the source
// state has played to its end at least once.
struct AnimatorTransition {
  bool fromAny = false;
  std::string from;
  std::string to;
  std::string trigger;  // empty: no trigger needed
  std::vector<BoolCondition> bools;
  bool hasExitTime = false;

  AnimatorTransition& OnTrigger(std::string name);
  AnimatorTransition& When(std::string boolName, bool value = true);
  AnimatorTransition& AfterEnd();
};

// An animation state machine written in code, shared read-only between the
// animators of every object made from one template. Its parameters are the
// triggers and bools its transitions name; bools start false.
class AnimatorController {
 public:
  // References stay valid as more states and transitions are added. A second
  // state of the same name replaces the first.
  AnimatorState& AddState(std::string name, float duration);
  AnimatorTransition& AddTransition(std::string from, std::string to);
  AnimatorTransition& AddTransitionFromAny(std::string to);
  // The entry state; the first state added when none is set.
  void SetDefaultState(std::string name) { defaultState_ = std::move(name); }

  const AnimatorState* FindState(std::string_view name) const;
  const AnimatorState* defaultState() const;
  // Tried in the order added; the first whose conditions hold is taken.
  const std::deque<AnimatorTransition>& transitions() const { return transitions_; }
  bool HasTrigger(std::string_view name) const;
  bool HasBool(std::string_view name) const;

 private:
  friend class Animator;

  // Warns the first time this controller meets an unknown name of that kind
  // ("trigger", "bool", "state", "child"), so a typo shows once, not every frame.
  void ReportUnknown(std::string_view kind, std::string_view name, std::string_view where) const;
  // Warns once about states named by transitions, next states or the default
  // state that do not exist.
  void CheckNames() const;

  std::deque<AnimatorState> states_;
  std::deque<AnimatorTransition> transitions_;
  std::string defaultState_;
  // Reporting state only; the authored data never changes once shared.
  mutable std::vector<std::string> reported_;
  mutable bool checked_ = false;
};

}  // namespace engine
