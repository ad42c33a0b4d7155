/*
 * Keeps one Box2D body in agreement with a component's settings and its object's transform.
 * Setters store their value and pass it on if the body exists; OnCreate builds the body from
 * whatever was stored by then. Around a step, FollowTransform carries game moves into the body,
 * BeforeStep turns a requested move into velocity and notes held axes, and AfterStep undoes both
 * and ends in WriteBack. The synced pose is shared by both directions, so the body's own
 * write-back is not taken for a game move. While directSpring_ is set, linear motion lives in the
 * direct fields instead of the b2Body.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include "engine/core/ComponentCast.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/physics/private/B2Convert.h"

namespace engine {
namespace {

// Box2D needs a positive mass for a dynamic body.
constexpr float kMinMass = 1e-4f;
// Poses closer than this (metres, radians) are the same pose.
constexpr float kSamePose = 1e-5f;

}  // namespace

// The search starts at the object itself and goes up, so the closest body wins over one nearer the
// root. A body marked removed_ is passed over, which lets a collider beneath it land on a body
// further up.
Rigidbody2D* Rigidbody2D::NearestTo(const Object& object) {
  for (const Object* o = &object; o; o = o->parent()) {
    for (auto& c : o->components()) {
      auto* rb = ComponentCast<Rigidbody2D>(c.get());
      if (rb && !rb->removed_) return rb;
    }
  }
  return nullptr;
}

namespace {

// A body frozen in place is kinematic to Box2D: nothing pushes it.
b2BodyType SimulatedType(BodyType type, bool frozenInPlace) {
  switch (type) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Dynamic: break;
  }
  return frozenInPlace ? b2_kinematicBody : b2_dynamicBody;
}

// Serves velocities and forces alike: (3, 4) with PositionX frozen becomes (0, 4).
b2Vec2 Masked(b2Vec2 v, Freeze constraints) {
  if (Has(constraints, Freeze::PositionX)) v.x = 0;
  if (Has(constraints, Freeze::PositionY)) v.y = 0;
  return v;
}

}  // namespace

void Rigidbody2D::SetBodyType(BodyType type) {
  type_ = type;
  ApplyType();
}

void Rigidbody2D::SetConstraints(Freeze constraints) {
  constraints_ = constraints;
  ApplyType();
}

// The order matters. ApplyMass acts on dynamic bodies alone, so the type must be set before it,
// and Box2D recomputes the mass from the shapes when the type or fixed rotation changes, which
// would discard a mass set earlier.
void Rigidbody2D::ApplyType() {
  if (!body_) return;
  b2BodyType type = SimulatedType(type_, frozenInPlace());
  if (body_->GetType() != type) body_->SetType(type);
  body_->SetFixedRotation(Has(constraints_, Freeze::Rotation));
  body_->SetLinearVelocity(Masked(body_->GetLinearVelocity(), constraints_));
  ApplyMass();
  // A joint's stiffness depends on which of its bodies can move.
  physics_->JointsNeedTuning();
}

void Rigidbody2D::SetMass(float mass) {
  mass_ = mass;
  ApplyMass();
  if (physics_) physics_->JointsNeedTuning();
}

void Rigidbody2D::ApplyMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  // Box2D derives the centre and inertia from the shapes (density 1); keep
  // those and scale them to the mass asked for.
  body_->ResetMassData();
  b2MassData data;
  body_->GetMassData(&data);
  // Zero, negative and NaN masses all fail this comparison and become kMinMass.
  float mass = mass_ > kMinMass ? mass_ : kMinMass;
  if (data.mass > 0) {
    // Inertia grows in proportion to mass for a given shape: if the shapes give mass 4 and inertia
    // 2, asking for mass 2 scales the inertia by 0.5 to 1.
    data.I *= mass / data.mass;
  } else {
    // Without mass from shapes there is nothing to scale, so the mass sits at the body's origin
    // and, with no inertia, torque does not turn it.
    data.center.SetZero();
    data.I = 0;
  }
  data.mass = mass;
  body_->SetMassData(&data);
}

void Rigidbody2D::SetLinearDrag(float drag) {
  linearDrag_ = drag;
  if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  angularDrag_ = drag;
  if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (body_) {
    body_->SetGravityScale(scale);
    // A sleeping body would not respond to its new gravity until something else woke it. Here the
    // b2Body has to stay asleep, so the direct flag is raised instead.
    if (directSpring_) {
      DirectWake();
    } else {
      body_->SetAwake(true);
    }
  }
}

Vec2 Rigidbody2D::velocity() const {
  if (directSpring_) return directVelocity_;
  return body_ ? ToVec2(body_->GetLinearVelocity()) : initialVelocity_;
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  if (!body_) {
    initialVelocity_ = velocity;
    return;
  }
  if (frozenInPlace()) return;
  ++physics_->setupChanges_;  // a moving end no longer qualifies
  if (directSpring_) {
    // Setting a zero velocity does not wake a sleeping body, which matches Box2D's own
    // SetLinearVelocity.
    if (velocity.x * velocity.x + velocity.y * velocity.y > 0) DirectWake();
    directVelocity_ = velocity;
    return;
  }
  body_->SetLinearVelocity(Masked(ToB2(velocity), constraints_));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRadToDeg : initialAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!body_) {
    initialAngularVelocity_ = degreesPerSecond;
    return;
  }
  if (Has(constraints_, Freeze::Rotation)) return;
  ++physics_->setupChanges_;
  body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

Vec2 Rigidbody2D::position() const { return body_ ? ToVec2(body_->GetPosition()) : transform().position().xy(); }

float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * kRadToDeg : transform().rotation(); }

void Rigidbody2D::AddForce(Vec2 force, ForceMode mode) {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  b2Vec2 f = Masked(ToB2(force), constraints_);
  if (directSpring_) {
    DirectWake();
    if (mode == ForceMode::Impulse) {
      // An impulse changes velocity at once by impulse / mass: 6 newton-seconds on 2 kg adds 3
      // m/s. A plain force is summed in directForce_ instead, so several calls before a step add
      // up.
      directVelocity_ += ToVec2(body_->GetMass() > 0 ? (1 / body_->GetMass()) * f : b2Vec2_zero);
    } else {
      directForce_ += ToVec2(f);
    }
    return;
  }
  if (mode == ForceMode::Impulse) {
    body_->ApplyLinearImpulseToCenter(f, true);
  } else {
    body_->ApplyForceToCenter(f, true);
  }
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode) {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  // A directly stepped body cannot turn: off its centre is the same push.
  if (directSpring_) return AddForce(force, mode);
  b2Vec2 f = Masked(ToB2(force), constraints_);
  if (mode == ForceMode::Impulse) {
    body_->ApplyLinearImpulse(f, ToB2(worldPoint), true);
  } else {
    body_->ApplyForce(f, ToB2(worldPoint), true);
  }
}

void Rigidbody2D::AddTorque(float torque, ForceMode mode) {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  if (directSpring_) return DirectWake();
  if (mode == ForceMode::Impulse) {
    body_->ApplyAngularImpulse(torque, true);
  } else {
    body_->ApplyTorque(torque, true);
  }
}

// Just records the target, so it also works before the body exists, and the last call before a
// step wins. BeforeStep and AfterStep carry the move out.
void Rigidbody2D::MovePosition(Vec2 worldPosition) {
  moving_ = true;
  moveTarget_ = worldPosition;
  if (physics_) ++physics_->setupChanges_;
}

bool Rigidbody2D::IsSleeping() const {
  if (directSpring_) return !directAwake_;
  return body_ && !body_->IsAwake();
}

void Rigidbody2D::WakeUp() {
  if (directSpring_) return DirectWake();
  if (body_) body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
  if (directSpring_) {
    // In Box2D its awake anchor wakes it again at the next step, without its motion.
    bool held = directAwake_ && directSpring_->directOwn_->isActiveAndEnabled();
    // Clears directAwake_, which is why held is worked out first; read afterwards it would be
    // false every time.
    DirectSleep();
    directRewake_ = held;
    return;
  }
  if (body_) body_->SetAwake(false);
}

// As Box2D wakes and sends to sleep its own bodies.
void Rigidbody2D::DirectWake() {
  if (directAwake_) return;
  directAwake_ = true;
  directSleepTime_ = 0;
}

void Rigidbody2D::DirectSleep() {
  directAwake_ = false;
  directSleepTime_ = 0;
  directVelocity_ = {0, 0};
  directForce_ = {0, 0};
}

void Rigidbody2D::OnCreate() {
  physics_ = &engine().physics();
  Vec3 p = transform().position();
  b2BodyDef def;
  def.type = SimulatedType(type_, frozenInPlace());
  def.position.Set(p.x, p.y);
  def.angle = transform().rotation() * kDegToRad;
  def.linearVelocity = frozenInPlace() ? b2Vec2_zero : Masked(ToB2(initialVelocity_), constraints_);
  def.angularVelocity = Has(constraints_, Freeze::Rotation) ? 0 : initialAngularVelocity_ * kDegToRad;
  def.linearDamping = linearDrag_;
  def.angularDamping = angularDrag_;
  def.gravityScale = gravityScale_;
  def.fixedRotation = Has(constraints_, Freeze::Rotation);
  def.enabled = false;  // OnEnable turns it on
  // Lets code that holds just the b2Body get back to this component.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = physics_->world().CreateBody(&def);
  syncedPosition_ = ToVec2(def.position);
  syncedAngle_ = def.angle;
  // The first Refresh reports every change, so colliders start out as needing a check.
  changes_ = stamp_.Refresh(object());
  ApplyMass();
  physics_->Register(*this);
}

void Rigidbody2D::OnEnable() {
  body_->SetEnabled(true);
  // It may have been moved while it was off.
  FollowTransform(true);
}

void Rigidbody2D::OnDisable() { body_->SetEnabled(false); }

void Rigidbody2D::OnDestroy() {
  // Set before Unregister, so a NearestTo search made during it already skips this body.
  removed_ = true;
  physics_->Unregister(*this);
}

void Rigidbody2D::FollowTransform(bool force) {
  uint8_t changes = stamp_.Refresh(object());
  // Refresh captures the chain as it compares, so a change is reported once. The bits are gathered
  // here or they would be lost before the colliders are checked.
  changes_ |= changes;
  if (!force && !(changes & PoseStamp::kMoved)) return;
  const Transform& t = transform();
  Vec3 p = t.position();
  b2Vec2 position(p.x, p.y);
  float angle = t.rotation() * kDegToRad;
  // Our own write-back, read again through a parent's matrix, comes back a
  // rounding error off; that is not a move.
  bool same = std::abs(position.x - syncedPosition_.x) < kSamePose &&
              std::abs(position.y - syncedPosition_.y) < kSamePose && std::abs(angle - syncedAngle_) < kSamePose;
  // The synced pose is left as it was, so tiny moves add up instead of being lost: three moves of
  // 4e-6 m make 1.2e-5, which is over kSamePose and counts as a move.
  if (same && !force) return;
  syncedPosition_ = ToVec2(position);
  syncedAngle_ = angle;
  if (position != body_->GetPosition() || angle != body_->GetAngle()) {
    body_->SetTransform(position, angle);
    // Moved by hand: it and whatever rests on it or hangs from it must react.
    Physics2D::WakeAround(*body_);
  }
}

void Rigidbody2D::BeforeStep(float dt) {
  if (moving_) {
    velocityBeforeMove_ = ToVec2(body_->GetLinearVelocity());
    // The velocity that covers the remaining way in one step: 0.3 m at dt 0.02 gives 15 m/s. dt
    // must not be zero.
    b2Vec2 v = (1.0f / dt) * (ToB2(moveTarget_) - body_->GetPosition());
    if (!frozenInPlace()) body_->SetLinearVelocity(Masked(v, constraints_));
    // Needed because a zero velocity, as when the body is already at its target, wakes nothing.
    body_->SetAwake(true);
  }
  // True when exactly one axis is frozen. The coordinate is noted before the step because the
  // solver can also shift positions directly, which zeroing the velocity does not prevent.
  if (Has(constraints_, Freeze::PositionX) != Has(constraints_, Freeze::PositionY)) {
    heldPosition_ = ToVec2(body_->GetPosition());
    body_->SetLinearVelocity(Masked(body_->GetLinearVelocity(), constraints_));
  }
}

void Rigidbody2D::AfterStep() {
  if (moving_) {
    moving_ = false;
    body_->SetLinearVelocity(Masked(ToB2(velocityBeforeMove_), constraints_));
    // Box2D caps a step's travel (2 m); arrive anyway, and exactly.
    b2Vec2 p = body_->GetPosition();
    b2Vec2 target = ToB2(moveTarget_);
    // A frozen axis takes the body's present coordinate as its target, so the final jump cannot
    // move it along that axis.
    if (Has(constraints_, Freeze::PositionX) || frozenInPlace()) target.x = p.x;
    if (Has(constraints_, Freeze::PositionY) || frozenInPlace()) target.y = p.y;
    if (target != p) body_->SetTransform(target, body_->GetAngle());
  }
  bool freezeX = Has(constraints_, Freeze::PositionX), freezeY = Has(constraints_, Freeze::PositionY);
  if (freezeX != freezeY) {
    b2Vec2 p = body_->GetPosition();
    b2Vec2 held = p;
    if (freezeX) held.x = heldPosition_.x;
    if (freezeY) held.y = heldPosition_.y;
    // With X frozen at 2, a step ending at (2.01, 4.9) is put back to (2, 4.9); Y keeps what the
    // step gave it. This comes before WriteBack so the transform receives the corrected pose.
    if (held != p) body_->SetTransform(held, body_->GetAngle());
    body_->SetLinearVelocity(Masked(body_->GetLinearVelocity(), constraints_));
  }
  WriteBack();
}

void Rigidbody2D::WriteBack() {
  b2Vec2 p = body_->GetPosition();
  float angle = body_->GetAngle();
  // An exact comparison: a body the step left in place does not touch its transform, so nothing
  // that watches transforms sees a change.
  if (ToVec2(p) == syncedPosition_ && angle == syncedAngle_) return;
  Transform& t = transform();
  if (!object().parent()) {
    t.SetLocalPosition({p.x, p.y, t.localPosition().z});
    if (angle != syncedAngle_) t.SetLocalRotation(angle * kRadToDeg);
  } else {
    // One parent matrix serves both keeping z and going back to local space.
    Affine parent = t.ParentToWorld();
    // World z is rebuilt from the parent so that the inverse below returns the same local z: scale
    // 2, local z 3 and offset 1 give 7, which goes back to 3.
    float z = parent.zScale * t.localPosition().z + parent.tz;
    t.SetLocalPosition(parent.Inverse().Apply({p.x, p.y, z}));
    if (angle != syncedAngle_) t.SetRotation(angle * kRadToDeg);
  }
  syncedPosition_ = ToVec2(p);
  syncedAngle_ = angle;
  // Captures the pose just written, so the next FollowTransform does not see it as a move, while
  // the bits still tell the collider check that something changed.
  changes_ |= stamp_.Refresh(object());
}

}  // namespace engine
