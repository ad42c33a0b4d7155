/*
 * Breaks an object into its children: each is detached, given a body, pushed by
 * AddExplosionForce2D and booked for removal, and then the emptied parent is destroyed.
 */
#include "effects/FractureExplosion.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"

namespace pourfall {
namespace {

// Closer than this the piece has no direction from the origin.
constexpr float kAtOrigin = 0.00001f;

}  // namespace

void AddExplosionForce2D(engine::Rigidbody2D& rb, float force, engine::Vec3 position, float radius,
                         float upwardsModifier) {
  rb.AddImpulse({0, upwardsModifier});
  if (radius <= 0) return;
  engine::Vec3 offset = rb.transform().position() - position;
  float d = offset.Length();
  engine::Vec2 direction = d > kAtOrigin ? offset.xy() / d : engine::Vec2{0, 0};
  float falloff = 1 - d / radius;
  // With force 1 and radius 5, a piece 2 away gets 0.6. At 6 away the falloff is -0.2, and the
  // zero strength keeps that from pulling the piece inwards.
  float strength = falloff <= 0 ? 0 : force;
  rb.AddImpulse(direction * strength * falloff);
}

void FractureExplosion::OnStart() {
  engine::Engine& e = engine();
  engine::Vec3 origin = transform().position();
  // A copy, because detaching a piece changes the parent's children during the loop.
  std::vector<engine::Object*> pieces = object().children();
  for (engine::Object* piece : pieces) {
    // Detached first, so that the piece outlives the parent destroyed below.
    piece->SetParent(nullptr);
    auto* rb = piece->AddComponent<engine::Rigidbody2D>();
    rb->SetMass(pieceWeight);
    rb->SetGravityScale(pieceGravityScale);
    float force = explosionForce + e.random().Range(-forceVariation, forceVariation);
    AddExplosionForce2D(*rb, force, origin, explosionRadius, upwardsForce);
    e.Destroy(piece, destroyAfter);
  }
  e.Destroy(&object());
}

}  // namespace pourfall
