#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics2D.h"

namespace pourfall {

class TileCollectEffect;

// Plays an effect when a collision begins on its object. With `with` set,
// only collisions with that object (or one of its children) count; with it
// empty, any collision does. Triggers are not collisions.
class OnCollisionWith : public engine::Component, public engine::CollisionListener2D {
 public:
  engine::Ref<engine::Object> with;
  // Left empty, the TileCollectEffect on its own object.
  engine::Ref<TileCollectEffect> doThis;

  void OnCollisionEnter2D(engine::Collider2D& other) override;

 protected:
  void OnCreate() override;
};

}  // namespace pourfall
