#include "engine/animation/Animation.h"

#include <algorithm>

#include "engine/animation/Animator.h"

namespace engine {

void Animation::Advance(float dt) {
  ++advancing_;
  // By index with the count fixed: animators enabled by an event handler wait
  // for the next frame, and ones disabled meanwhile leave a null slot.
  for (size_t i = 0, n = animators_.size(); i < n; ++i) {
    if (Animator* a = animators_[i]) a->Advance(dt);
  }
  if (--advancing_ == 0) animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
}

size_t Animation::animatorCount() const {
  return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void Animation::Register(Animator* animator) { animators_.push_back(animator); }

void Animation::Unregister(Animator* animator) {
  auto it = std::find(animators_.begin(), animators_.end(), animator);
  if (it == animators_.end()) return;
  if (advancing_ > 0) {
    *it = nullptr;
  } else {
    animators_.erase(it);
  }
}

}  // namespace engine
