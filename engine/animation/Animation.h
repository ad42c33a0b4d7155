#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/EngineService.h"

namespace engine {

class Animator;

// Advances every enabled animator of one engine, once per frame, in the order
// they were enabled, so a run is reproducible. The engine passes the frame's
// game time: a time scale of 0 freezes every animator.
class Animation : public EngineService {
 public:
  Animation() = default;
  Animation(const Animation&) = delete;
  Animation& operator=(const Animation&) = delete;

  void Advance(float dt);
  void OnAnimate(float dt) override { Advance(dt); }
  size_t animatorCount() const;

 private:
  friend class Animator;

  void Register(Animator* animator);
  // Safe during Advance: the slot is cleared and dropped afterwards.
  void Unregister(Animator* animator);

  std::vector<Animator*> animators_;
  int advancing_ = 0;  // depth, should a handler advance again
};

}  // namespace engine
