#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pourfall {

// Grows its object from startScale to endScale while fading it out over
// `duration` seconds, then removes the object: short one-off flashes such as
// the ring on a bottle chosen by a pour.
class FadeAway : public engine::Component {
 public:
  float duration = 0.5f;  // seconds
  float startScale = 0.7f;
  float endScale = 1.15f;
  float startAlpha = 0.9f;
  engine::Vec3 drift{0, 0, 0};  // units per second, for rising sparkles

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  float age_ = 0;
};

}  // namespace pourfall
