/*
 * Gives a drop its liquid and ends it by one of two routes: an animation whose event calls back
 * here, or immediate removal when no active animator can play it.
 */
#include "effects/LiquidBubble.h"

#include "effects/LiquidMaterial.h"
#include "engine/core/Engine.h"

namespace pourfall {

void LiquidBubble::OnCreate() {
  if (!animator) animator = GetComponent<engine::Animator>();
}

void LiquidBubble::Initialize(const TileData* data) {
  if (meshRenderer && data) meshRenderer->SetMaterial(LiquidMaterialFor(*data));
}

void LiquidBubble::PlayDestroyAnimation() {
  if (animator && animator->isActiveAndEnabled()) {
    animator->SetTrigger("Destroy");
  } else {
    // Without an animation to end it, the drop would stay forever.
    SelfDestroyForAnimator();
  }
}

void LiquidBubble::SelfDestroyForAnimator() { engine().Destroy(&object()); }

void LiquidBubble::OnAnimationEvent(std::string_view name) {
  // The name is compared exactly; an event with another name leaves the drop in place.
  if (name == "SelfDestroyForAnimator") SelfDestroyForAnimator();
}

}  // namespace pourfall
