#include "engine/physics/SpringJoint2D.h"

#include <array>

#include <box2d/b2_body.h>
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_world.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/private/B2Convert.h"

namespace engine {
namespace {

// "No upper limit" for a spring; finite so Box2D's limit bias stays finite.
constexpr float kMaxSpringLength = 1e5f;

}  // namespace

void SpringJoint2D::SetConnectedBody(Rigidbody2D* body) {
  connected_ = body;
  hasConnectedBody_ = body != nullptr;
  Rebuild();
}

void SpringJoint2D::SetAnchor(Vec2 anchor) {
  anchor_ = anchor;
  Rebuild();
}

void SpringJoint2D::SetConnectedAnchor(Vec2 anchor) {
  connectedAnchor_ = anchor;
  Rebuild();
}

void SpringJoint2D::SetDistance(float distance) {
  distance_ = distance;
  Tune();
}

void SpringJoint2D::SetFrequency(float hertz) {
  frequency_ = hertz;
  Tune();
}

void SpringJoint2D::SetDampingRatio(float ratio) {
  dampingRatio_ = ratio;
  Tune();
}

void SpringJoint2D::Rebuild() {
  DestroyJoint();
  if (isActiveAndEnabled()) physics_->QueueJoint(*this);
}

SpringJoint2D::Attempt SpringJoint2D::TryCreate() {
  Rigidbody2D* own = nullptr;
  for (auto& c : object().components()) {
    auto* rb = dynamic_cast<Rigidbody2D*>(c.get());
    if (rb && !rb->removed_) {
      own = rb;
      break;
    }
  }
  if (!own || !own->body_) return Attempt::Wait;
  Rigidbody2D* other = connected_.get();
  b2Body* otherBody = nullptr;
  if (hasConnectedBody_) {
    if (!other || other->removed_) return Attempt::GiveUp;
    if (other == own) {
      Log::Warning("spring on \"" + object().name + "\" is connected to its own body");
      return Attempt::GiveUp;
    }
    if (!other->body_) return Attempt::Wait;
    otherBody = other->body_;
  } else {
    otherBody = physics_->GroundBody();
  }

  Vec2 worldA = transform().TransformPoint(Vec3(anchor_)).xy();
  Vec2 worldB = other ? other->transform().TransformPoint(Vec3(connectedAnchor_)).xy() : connectedAnchor_;
  if (autoConfigureDistance_) distance_ = Distance(worldA, worldB);

  b2DistanceJointDef def;
  def.bodyA = own->body_;
  def.bodyB = otherBody;
  def.localAnchorA = own->body_->GetLocalPoint(ToB2(worldA));
  def.localAnchorB = otherBody->GetLocalPoint(ToB2(worldB));
  def.collideConnected = false;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  joint_ = static_cast<b2DistanceJoint*>(physics_->world().CreateJoint(&def));
  Tune();
  own->body_->SetAwake(true);
  otherBody->SetAwake(true);
  return Attempt::Made;
}

void SpringJoint2D::Tune() {
  if (!joint_) return;
  b2Body* a = joint_->GetBodyA();
  b2Body* b = joint_->GetBodyB();
  auto settings = [this] {
    return std::array{joint_->GetLength(), joint_->GetMinLength(), joint_->GetMaxLength(), joint_->GetStiffness(),
                      joint_->GetDamping()};
  };
  const auto before = settings();
  joint_->SetLength(distance_);
  float stiffness = 0, damping = 0;
  // The maximum goes first: Box2D clamps the minimum to it.
  if (frequency_ > 0) {
    b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, a, b);
    joint_->SetMaxLength(kMaxSpringLength);
    joint_->SetMinLength(0);
  } else {
    joint_->SetMaxLength(distance_);
    joint_->SetMinLength(distance_);
  }
  joint_->SetStiffness(stiffness);
  joint_->SetDamping(damping);
  // Every joint is tuned again whenever any body's mass or type changes (a
  // new bottle's rig, say); only the springs that did change wake their
  // bodies, or each new bottle would wake the whole board.
  if (settings() != before) {
    a->SetAwake(true);
    b->SetAwake(true);
  }
}

void SpringJoint2D::DestroyJoint() {
  if (!joint_) return;
  physics_->world().DestroyJoint(joint_);
  joint_ = nullptr;
}

void SpringJoint2D::Lost() {
  joint_ = nullptr;
  if (isActiveAndEnabled()) physics_->QueueJoint(*this);
}

void SpringJoint2D::OnCreate() {
  physics_ = &engine().physics();
  physics_->Register(*this);
}

void SpringJoint2D::OnEnable() { physics_->QueueJoint(*this); }

void SpringJoint2D::OnDisable() {
  DestroyJoint();
  physics_->Unqueue(*this);
}

void SpringJoint2D::OnDestroy() {
  DestroyJoint();
  physics_->Unregister(*this);
}

}  // namespace engine
