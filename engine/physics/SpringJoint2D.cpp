#include "engine/physics/SpringJoint2D.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "engine/core/ComponentCast.h"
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
// A pass that changes the spring's impulse by less than this part of it has
// converged: the rest would move the body by float noise.
constexpr float kSettledImpulse = 1e-6f;

}  // namespace

void SpringJoint2D::SetConnectedBody(Rigidbody2D* body) {
  connected_ = body;
  hasConnectedBody_ = body != nullptr;
  solverOnly_ = false;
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
  // While the component is inactive the settings are only stored; OnEnable queues it later.
  if (isActiveAndEnabled()) physics_->QueueJoint(*this);
}

SpringJoint2D::Attempt SpringJoint2D::TryCreate() {
  Rigidbody2D* own = nullptr;
  for (auto& c : object().components()) {
    auto* rb = ComponentCast<Rigidbody2D>(c.get());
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

  if (other && !solverOnly_ && Qualifies(*own, *other, *this)) {
    direct_ = true;
    directOwn_ = own;
    directBody_ = other;
    localAnchorA_ = ToVec2(own->body_->GetLocalPoint(ToB2(worldA)));
    localAnchorB_ = ToVec2(otherBody->GetLocalPoint(ToB2(worldB)));
    lastAnchor_ = worldA;
    impulse_ = lowerImpulse_ = 0;
    other->directSpring_ = this;
    other->directVelocity_ = ToVec2(otherBody->GetLinearVelocity());
    other->directForce_ = {0, 0};
    other->directAwake_ = false;
    other->DirectWake();
    otherBody->SetAwake(false);
    Tune();
    // The fixed end needs no step of Box2D's for this spring; left awake, a
    // board's new anchors would have the world stepped for half a second each.
    b2Body& anchor = *own->body_;
    if (!anchor.GetContactList() && !anchor.GetJointList()) anchor.SetAwake(false);
    return Attempt::Made;
  }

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
  if (direct_) {
    ++physics_->setupChanges_;  // made a rod, it goes back to the solver
    float stiffness = 0, damping = 0;
    if (frequency_ > 0)
      b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, directOwn_->body_, directBody_->body_);
    if (stiffness != stiffness_ || damping != damping_) directBody_->DirectWake();
    stiffness_ = stiffness;
    damping_ = damping;
    return;
  }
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
  if (direct_) DropDirect();
  if (!joint_) return;
  physics_->world().DestroyJoint(joint_);
  joint_ = nullptr;
}

void SpringJoint2D::Lost() {
  // Box2D is already freeing the joint, so the pointer is only cleared; calling DestroyJoint here
  // would free it a second time.
  joint_ = nullptr;
  if (isActiveAndEnabled()) physics_->QueueJoint(*this);
}

// --- Stepped here -----------------------------------------------------------------

bool SpringJoint2D::Qualifies(const Rigidbody2D& own, const Rigidbody2D& other, const SpringJoint2D& spring) {
  if (spring.frequency_ <= 0 || !own.body_ || !other.body_) return false;
  const b2Body& a = *own.body_;
  const b2Body& b = *other.body_;
  // The fixed end: infinite mass, standing still.
  if (a.GetType() == b2_dynamicBody || a.GetLinearVelocity() != b2Vec2_zero || a.GetAngularVelocity() != 0) {
    return false;
  }
  // The hung body: free to move, not to turn, and held by nothing else.
  if (b.GetType() != b2_dynamicBody || !b.IsFixedRotation() || other.moving_) return false;
  if (Has(other.constraints_, Freeze::PositionX) || Has(other.constraints_, Freeze::PositionY)) return false;
  if (other.directSpring_ && other.directSpring_ != &spring) return false;
  if (b.GetJointList()) return false;
  for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) {
    if (!f->IsSensor()) return false;
  }
  return true;
}

bool SpringJoint2D::CanStepDirectly() const {
  return !directOwn_->removed_ && !directBody_->removed_ && Qualifies(*directOwn_, *directBody_, *this);
}

void SpringJoint2D::ToSolver() {
  DropDirect();
  solverOnly_ = true;
  if (TryCreate() == Attempt::Wait) physics_->QueueJoint(*this);
}

void SpringJoint2D::DropDirect() {
  if (!direct_) return;
  Rigidbody2D& rb = *directBody_;
  if (b2Body* b = rb.body_) {
    if (rb.directAwake_) {
      b->SetAwake(true);
      b->SetLinearVelocity(ToB2(rb.directVelocity_));
      b->ApplyForceToCenter(ToB2(rb.directForce_), false);
    } else {
      b->SetAwake(false);
    }
  }
  rb.directSpring_ = nullptr;
  rb.directRewake_ = false;
  rb.DirectSleep();
  direct_ = false;
  directOwn_ = directBody_ = nullptr;
}

bool SpringJoint2D::PrepareDirect() {
  Rigidbody2D& rb = *directBody_;
  if (!rb.isActiveAndEnabled()) return false;
  b2Body& b = *rb.body_;
  // Woken through Box2D: a new fixture, a moved transform, a neighbour's change.
  if (b.IsAwake() || rb.directRewake_) {
    rb.DirectWake();
    b.SetAwake(false);
  }
  rb.directRewake_ = false;
  // Moving the fixed end by its transform wakes its b2Body; a static one cannot say.
  const b2Body& fixed = *directOwn_->body_;
  if (directOwn_->isActiveAndEnabled() && (fixed.IsAwake() || fixed.GetType() == b2_staticBody)) {
    Vec2 anchor = ToVec2(b2Mul(directOwn_->body_->GetTransform(), ToB2(localAnchorA_)));
    if (anchor != lastAnchor_) {
      lastAnchor_ = anchor;
      rb.DirectWake();
    }
  }
  return rb.directAwake_;
}

// One step of Box2D's island solver for this pair, in its order and with its
// arithmetic: gravity, force and drag, the soft distance constraint warm
// started and relaxed over the solver's passes (with its lower limit at zero
// length), the travel cap, then the sleep timer. The spring's upper limit is
// out of reach and its position pass has nothing to correct, so neither is run.
void SpringJoint2D::StepDirectly(float dt, float dtRatio, int iterations) {
  Rigidbody2D& rb = *directBody_;
  if (!rb.isActiveAndEnabled() || !rb.directAwake_) return;
  b2Body& b = *rb.body_;
  const float h = dt;
  const float mB = b.GetMass();
  const float invMassB = mB > 0 ? 1.0f / mB : 0.0f;
  const b2Vec2 gravity = physics_->world().GetGravity();

  b2Vec2 c = b.GetWorldCenter();
  b2Vec2 v = ToB2(rb.directVelocity_);
  v += h * invMassB * (b.GetGravityScale() * mB * gravity + ToB2(rb.directForce_));
  v *= 1.0f / (1.0f + h * b.GetLinearDamping());

  // A disabled fixed end holds nothing, as in Box2D.
  if (directOwn_->isActiveAndEnabled()) {
    const b2Body& a = *directOwn_->body_;
    b2Vec2 cA = a.GetWorldCenter();
    b2Vec2 rA = b2Mul(a.GetTransform().q, ToB2(localAnchorA_) - a.GetLocalCenter());
    b2Vec2 rB = b2Mul(b.GetTransform().q, ToB2(localAnchorB_) - b.GetLocalCenter());
    b2Vec2 u = c + rB - cA - rA;
    float length = u.Length();
    if (length > b2_linearSlop) {
      u *= 1.0f / length;
    } else {
      u.SetZero();
      impulse_ = lowerImpulse_ = 0;
    }
    float mass = invMassB != 0 ? 1.0f / invMassB : 0.0f;
    float gamma = h * (damping_ + h * stiffness_);
    gamma = gamma != 0 ? 1.0f / gamma : 0.0f;
    float bias = (length - distance_) * h * stiffness_ * gamma;
    float softMass = invMassB + gamma != 0 ? 1.0f / (invMassB + gamma) : 0.0f;

    impulse_ *= dtRatio;
    lowerImpulse_ *= dtRatio;
    v += invMassB * ((impulse_ + lowerImpulse_) * u);
    const float lowerBias = std::max(0.0f, length) / h;
    for (int i = 0; i < iterations; ++i) {
      float spring = -softMass * (b2Dot(u, v) + bias + gamma * impulse_);
      impulse_ += spring;
      v += invMassB * (spring * u);

      float impulse = -mass * (b2Dot(u, v) + lowerBias);
      float old = lowerImpulse_;
      lowerImpulse_ = std::max(0.0f, lowerImpulse_ + impulse);
      float lower = lowerImpulse_ - old;
      v += invMassB * (lower * u);
      // One pass solves a lone soft spring; the passes after it only stir the
      // last bits of the impulse, unless the lower limit took part.
      if (lower == 0 && std::abs(spring) <= kSettledImpulse * std::abs(impulse_)) break;
    }
  }

  b2Vec2 travel = h * v;
  if (b2Dot(travel, travel) > b2_maxTranslationSquared) v *= b2_maxTranslation / travel.Length();
  c += h * v;

  rb.directVelocity_ = ToVec2(v);
  rb.directForce_ = {0, 0};
  constexpr float kSleepSpeedSquared = b2_linearSleepTolerance * b2_linearSleepTolerance;
  if (!b.IsSleepingAllowed() || b2Dot(v, v) > kSleepSpeedSquared) {
    rb.directSleepTime_ = 0;
  } else {
    rb.directSleepTime_ += h;
  }
  if (rb.directSleepTime_ >= b2_timeToSleep) rb.DirectSleep();

  b2Vec2 position = c - b2Mul(b.GetTransform().q, b.GetLocalCenter());
  if (position != b.GetPosition()) b.SetTransform(position, b.GetAngle());
}

void SpringJoint2D::OnCreate() {
  physics_ = &engine().physics();
  physics_->Register(*this);
}

void SpringJoint2D::OnEnable() { physics_->QueueJoint(*this); }

void SpringJoint2D::OnDisable() {
  DestroyJoint();
  // Otherwise a pending request could make a joint for a disabled component.
  physics_->Unqueue(*this);
}

void SpringJoint2D::OnDestroy() {
  DestroyJoint();
  physics_->Unregister(*this);
}

}  // namespace engine
