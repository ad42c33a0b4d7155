#include "effects/JellySpring.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"

namespace pourfall {
namespace {

bool NamedContainer(const std::string& name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower == "container";
}

engine::Object* FindContainer(engine::Object& at) {
  if (NamedContainer(at.name)) return &at;
  for (engine::Object* child : at.children()) {
    if (engine::Object* found = FindContainer(*child)) return found;
  }
  return nullptr;
}

}  // namespace

void JellySpring::OnCreate() {
  if (!container) container = FindContainer(object());
}

void JellySpring::OnStart() {
  engine::Object* c = container.get();
  // Without a container, or hung on the bottle's root itself, there is nothing
  // to wobble; in a run nobody watches, nobody would see it.
  if (!c || !c->parent() || !engine().framesDrawn()) return;

  auto* body = c->AddComponent<engine::Rigidbody2D>();
  body->SetConstraints(engine::Freeze::Rotation);
  body->SetMass(kMass);
  body->SetLinearDrag(kLinearDrag);
  body->SetAngularDrag(kAngularDrag);
  body->SetGravityScale(kGravityScale);
  auto* sensor = c->AddComponent<engine::CircleCollider2D>();
  sensor->SetTrigger(true);
  sensor->SetRadius(kSensorRadius);
  // Only the pushes' overlap queries look for it; in the simulation it would
  // just make pairs with its neighbours' sensors at every wobble.
  sensor->SetSimulated(false);
  c->SetLayer(engine::Layers::kIgnoreRaycast);
  _body = body;

  engine::Object* spring = engine().CreateObject("Spring", c->parent());
  spring->transform.SetLocalPosition({0, 0, 0});
  spring->AddComponent<engine::Rigidbody2D>()->SetConstraints(engine::Freeze::All);
  auto* joint = spring->AddComponent<engine::SpringJoint2D>();
  joint->SetConnectedBody(body);
  joint->SetAnchor({0, 0.05f});
  joint->SetDistance(kSpringDistance);
  joint->SetDampingRatio(kSpringDampingRatio);
  joint->SetFrequency(kSpringFrequency);
  joint->SetAutoConfigureDistance(false);
}

}  // namespace pourfall
