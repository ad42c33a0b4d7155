#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace pourfall {

// Lets authored animations remove their object: the animation event
// "SelfDestroyForAnimator" calls the function of that name.
class AnimatorFunctions : public engine::Component {
 public:
  static constexpr std::string_view kSelfDestroyEvent = "SelfDestroyForAnimator";

  void SelfDestroyForAnimator();
  void OnAnimationEvent(std::string_view name) override;
};

}  // namespace pourfall
