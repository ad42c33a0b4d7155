#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace engine {

// Placeholder until the physics module lands.
class Collider2D : public Component {};

class Physics2D {
 public:
  void Step(float dt) { (void)dt; }
  std::vector<Collider2D*> OverlapPointAll(Vec2 point, LayerMask mask = Layers::kDefaultQuery) const {
    (void)point;
    (void)mask;
    return {};
  }
};

}  // namespace engine
