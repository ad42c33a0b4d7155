/*
 * Destroys the component's object when an animation event carries exactly the self-destroy name;
 * other event names are ignored.
 */
#include "effects/AnimatorFunctions.h"

#include "engine/core/Engine.h"

namespace pourfall {

void AnimatorFunctions::SelfDestroyForAnimator() { engine().Destroy(&object()); }

void AnimatorFunctions::OnAnimationEvent(std::string_view name) {
  if (name == kSelfDestroyEvent) SelfDestroyForAnimator();
}

}  // namespace pourfall
