#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Animation;
class Object;

// Plays a controller's states on its object and the children its tracks name.
// Each frame (see Animation) it takes the first transition whose conditions
// hold, advances the state's time, sends the events passed to every enabled
// component of its object, moves on at the state's end, then writes the pose.
// Its state, triggers and bools stay as they were while it is disabled.
class Animator : public Component {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller) : controller(std::move(controller)) {}
  ~Animator() override;

  // Replacing it starts the new controller's default state on the next frame.
  std::shared_ptr<const AnimatorController> controller;
  // Multiplies the frame's game time; 0 (or less) holds everything still.
  float speed = 1;

  // Stays set until a transition takes it or it is reset.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  // Jumps to the state at once, at its time 0.
  void Play(std::string_view state);

  // Empty without a controller or states.
  std::string_view currentStateName() const;
  // Progress through the current pass of the state, 0 to 1.
  float normalizedTime() const;
  bool IsInState(std::string_view name) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Animation;

  // An object a track names, found once by its path.
  struct Binding {
    std::string path;
    Ref<Object> object;
    bool hasRest = false;
    Vec3 rest{};  // its local position before the first position track moved it
  };

  void Advance(float dt);
  // Starts the default state when the controller is new; false when there is nothing to play.
  bool Bind();
  void Enter(const AnimatorState& state);
  void TakeTransition();
  // False when an event handler destroyed or disabled this animator or replaced its controller.
  bool AdvanceTime(float dt);
  void WritePose();
  Binding* Target(const std::string& path);
  const AnimatorState* current() const;
  bool triggerSet(std::string_view name) const;
  bool boolValue(std::string_view name) const;
  std::string where() const;

  std::shared_ptr<const AnimatorController> bound_;  // the controller state_ belongs to
  const AnimatorState* state_ = nullptr;
  float time_ = 0;
  bool fresh_ = true;   // this pass has not yet fired its events at time 0
  bool ended_ = false;  // the state played to its end at least once
  // No transition held at the last look and nothing they test (state, end,
  // triggers, bools) has changed since: most frames need not look again.
  bool settled_ = false;
  uint64_t entries_ = 0;               // counts state changes, so one made by an event handler is noticed
  std::vector<std::string> triggers_;  // the set ones
  std::vector<std::pair<std::string, bool>> bools_;
  std::vector<Binding> bindings_;
  Animation* registry_ = nullptr;  // where it is registered while enabled
};

}  // namespace engine
