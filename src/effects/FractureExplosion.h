#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Rigidbody2D;
}

namespace pourfall {

// Pushes a body away from an explosion, as impulses:
//   up:      (0, upwardsModifier), always;
//   outward: force * (1 - d / radius) along the piece's x-y direction from
//            `position`, where d is the full 3D distance; nothing at d >= radius,
//            no direction at d <= 0.00001 (a piece at the origin only goes up),
//            and nothing for a radius <= 0.
// A Vec2 position means z = 0. Bodies that are not dynamic ignore it.
void AddExplosionForce2D(engine::Rigidbody2D& rb, float force, engine::Vec3 position, float radius,
                         float upwardsModifier);

// Shatters its object: when first started, every direct child (a piece)
// is detached, given a body and thrown outwards from the object's position,
// and removed `destroyAfter` seconds later; the object itself goes at once.
class FractureExplosion : public engine::Component {
 public:
  float upwardsForce = 0;     // impulse, newton-seconds
  float explosionForce = 1;   // outward impulse at the centre
  float forceVariation = 0.1f;  // random spread of explosionForce, either way
  float explosionRadius = 5;  // world units where the outward impulse reaches zero
  float pieceWeight = 0.3f;   // kilograms
  float pieceGravityScale = 2;
  float destroyAfter = 1;     // seconds of game time

 protected:
  void OnStart() override;
};

}  // namespace pourfall
