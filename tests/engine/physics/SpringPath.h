#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/testing/TestHost.h"

namespace engine::testing {

// A jelly rig knocked about for two seconds: the container's position after
// each frame. The pushes send it sideways, through its anchor, under a steady
// force, and finally its bottle is moved under it.
inline std::vector<Vec2> SpringPath(int velocityPasses, int positionPasses) {
  TestHost host;
  Physics2D& physics = host.engine().physics();
  physics.SetGravity({0, -9.8f});
  physics.SetSolverIterations(velocityPasses, positionPasses);
  Object* bottle = host.Create("bottle");
  bottle->transform.SetPosition({1, 2, 0});
  Object* container = host.Create("container", bottle);
  auto* body = container->AddComponent<Rigidbody2D>();
  body->SetConstraints(Freeze::Rotation);
  body->SetMass(0.5f);
  body->SetLinearDrag(5);
  body->SetAngularDrag(999);
  body->SetGravityScale(0.5f);
  auto* sensor = container->AddComponent<CircleCollider2D>();
  sensor->SetTrigger(true);
  sensor->SetRadius(0.5f);
  Object* anchor = host.Create("Spring", bottle);
  anchor->AddComponent<Rigidbody2D>()->SetConstraints(Freeze::All);
  auto* spring = anchor->AddComponent<SpringJoint2D>();
  spring->SetConnectedBody(body);
  spring->SetAnchor({0, 0.05f});
  spring->SetDistance(0.005f);
  spring->SetDampingRatio(0.95f);
  spring->SetFrequency(3);

  std::vector<Vec2> path;
  for (int frame = 0; frame < 120; ++frame) {
    if (frame == 5) body->AddImpulse({0.4f, 0.3f});
    if (frame == 35) body->AddImpulse({-1.6f, 0.25f});
    if (frame >= 60 && frame < 66) body->AddForce({0, 3});
    if (frame == 90) bottle->transform.SetPosition({1.5f, 2, 0});
    host.Frames(1);
    path.push_back(body->position());
  }
  return path;
}

}  // namespace engine::testing
