#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pourfall {

// Pulses its object's scale around 1 by `_amount`, in real time so it keeps
// going while the game is paused; gives back the authored scale when disabled.
class UIScaleWave : public engine::Component {
 public:
  float _speed = 5;  // radians per real second
  float _amount = 0.05f;

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  engine::Vec3 _initialScale{1, 1, 1};
};

}  // namespace pourfall
