#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"

namespace bench {

// The soft body under every benchmark bottle: a "container" body (mass 0.5,
// linear drag 5, angular drag 999, gravity scale 0.5, rotation frozen, a
// trigger circle on "Ignore Raycast") on a spring to a frozen "Spring" body.
inline engine::Rigidbody2D* AddJellyRig(engine::Object& root) {
  using namespace engine;
  Engine& e = root.engine();
  Object* container = e.CreateObject("container", &root);
  container->SetLayer(Layers::kIgnoreRaycast);
  auto* body = container->AddComponent<Rigidbody2D>();
  body->SetMass(0.5f);
  body->SetLinearDrag(5);
  body->SetAngularDrag(999);
  body->SetGravityScale(0.5f);
  body->SetConstraints(Freeze::Rotation);
  container->AddComponent<CircleCollider2D>()->SetTrigger(true);

  Object* spring = e.CreateObject("Spring", &root);
  spring->AddComponent<Rigidbody2D>()->SetConstraints(Freeze::All);
  auto* joint = spring->AddComponent<SpringJoint2D>();
  joint->SetConnectedBody(body);
  joint->SetAnchor({0, 0.05f});
  joint->SetDistance(0.005f);
  joint->SetDampingRatio(0.95f);
  joint->SetFrequency(3);
  return body;
}

}  // namespace bench
