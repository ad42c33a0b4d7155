#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pourfall {

// Spins its object by eulerAngles x speed degrees per second of game time.
// The board turns only about z, so only eulerAngles.z has an effect.
class Rotate : public engine::Component {
 public:
  float speed = 1;
  engine::Vec3 eulerAngles;  // degrees per second before scaling

 protected:
  void OnUpdate() override;
};

}  // namespace pourfall
