#pragma once

#include <cstdint>

class b2Body;

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PoseStamp.h"

namespace engine {

class Object;
class Physics2D;
class SpringJoint2D;

enum class BodyType {
  Dynamic,    // moved by gravity, forces, contacts and joints
  Kinematic,  // moved only by its velocity and its transform
  Static,     // moved only by its transform
};

enum class ForceMode {
  Force,    // newtons, spread over the next physics step
  Impulse,  // newton-seconds, applied at once
};

// Motion a body may not make; combine with |.
enum class Freeze : uint8_t {
  None = 0,
  PositionX = 1,
  PositionY = 2,
  Position = 3,
  Rotation = 4,
  All = 7,
};
constexpr Freeze operator|(Freeze a, Freeze b) {
  return static_cast<Freeze>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool Has(Freeze set, Freeze part) {
  return (static_cast<uint8_t>(set) & static_cast<uint8_t>(part)) == static_cast<uint8_t>(part);
}

// Makes its object a simulated body. Colliders on the object and on its
// descendants without a Rigidbody2D of their own become its shapes. Before each
// physics step a body whose transform was moved by game code is moved there;
// after the step a moving body writes its pose back (world x and y, keeping z,
// and z rotation). Disabling the component or deactivating the object takes
// the body out of the simulation until it is enabled again.
//
// Freezing: a body frozen in both X and Y is simulated as kinematic: it has
// infinite mass for contacts and joints and stays exactly where its transform
// puts it (it can still turn by its angular velocity unless rotation is frozen
// too, but forces do not turn it). A body frozen in one axis stays dynamic; its
// velocity along that axis is zeroed and its coordinate restored around each
// step, so joints and contacts see it with its finite mass.
class Rigidbody2D : public Component {
 public:
  BodyType bodyType() const { return type_; }
  void SetBodyType(BodyType type);
  // Kilograms; the inertia follows the colliders' shapes.
  float mass() const { return mass_; }
  void SetMass(float mass);
  // Velocity damping per second (0: none).
  float linearDrag() const { return linearDrag_; }
  void SetLinearDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  Freeze constraints() const { return constraints_; }
  void SetConstraints(Freeze constraints);

  // Metres per second.
  Vec2 velocity() const;
  void SetVelocity(Vec2 velocity);
  // Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  // The simulated world pose (the transform's until the body exists).
  Vec2 position() const;
  float rotation() const;

  // At the centre of mass. Bodies that do not exist yet, or that are not
  // dynamic, ignore forces.
  void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
  void AddImpulse(Vec2 impulse) { AddForce(impulse, ForceMode::Impulse); }
  void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode = ForceMode::Force);
  // Newton-metres (newton-metre-seconds as an impulse).
  void AddTorque(float torque, ForceMode mode = ForceMode::Force);
  // Moves the body to a world position over the next physics step, as a
  // velocity, so it pushes what it meets on the way; its velocity is restored after.
  void MovePosition(Vec2 worldPosition);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  // The nearest Rigidbody2D on the object or its ancestors that is not being
  // removed; null when there is none.
  static Rigidbody2D* NearestTo(const Object& object);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Physics2D;
  friend class SpringJoint2D;

  bool frozenInPlace() const { return type_ == BodyType::Dynamic && Has(constraints_, Freeze::Position); }
  // Whether a step can move it; bodies that cannot are skipped around steps.
  bool movable() const { return type_ != BodyType::Static && !Has(constraints_, Freeze::All); }
  void ApplyType();
  void ApplyMass();
  // Moves the body to its transform's pose if that changed; wakes it and its
  // joint partners when it moved.
  void FollowTransform(bool force);
  void BeforeStep(float dt);
  void AfterStep();
  void WriteBack();

  Physics2D* physics_ = nullptr;
  b2Body* body_ = nullptr;
  bool removed_ = false;  // OnDestroy ran: no longer a body for its colliders
  bool massDirty_ = true;
  PoseStamp stamp_;      // the transform chain as last matched with the body
  uint8_t changes_ = 0;  // PoseStamp changes since its colliders were last checked
  Vec2 syncedPosition_{0, 0};
  float syncedAngle_ = 0;
  Vec2 heldPosition_{0, 0};  // where a single frozen axis is held during a step
  bool moving_ = false;      // MovePosition target pending for the next step
  Vec2 moveTarget_;
  Vec2 velocityBeforeMove_{0, 0};
  // Set while a spring steps this body itself: Box2D keeps its b2Body asleep
  // and these hold its motion instead.
  SpringJoint2D* directSpring_ = nullptr;
  Vec2 directVelocity_{0, 0};
  Vec2 directForce_{0, 0};
  float directSleepTime_ = 0;
  bool directAwake_ = false;
  bool directRewake_ = false;  // put to sleep while its spring still moved
  void DirectWake();
  void DirectSleep();

  BodyType type_ = BodyType::Dynamic;
  float mass_ = 1;
  float linearDrag_ = 0;
  float angularDrag_ = 0.05f;
  float gravityScale_ = 1;
  Freeze constraints_ = Freeze::None;
  Vec2 initialVelocity_;
  float initialAngularVelocity_ = 0;
};

}  // namespace engine
