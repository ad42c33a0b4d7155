#pragma once

#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"
#include "level/assets/TileData.h"

namespace pourfall {

// The flying drop of a pour: takes a colour's liquid and, when told to go,
// plays "Destroy", whose end removes it.
class LiquidBubble : public engine::Component {
 public:
  // Authored; the animator is taken from the drop's own object when unset.
  engine::MeshRenderer* meshRenderer = nullptr;
  engine::Animator* animator = nullptr;

  void Initialize(const TileData* data);
  void PlayDestroyAnimation();
  void SelfDestroyForAnimator();

  void OnAnimationEvent(std::string_view name) override;

 protected:
  void OnCreate() override;
};

}  // namespace pourfall
