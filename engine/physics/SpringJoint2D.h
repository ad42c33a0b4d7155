#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class b2DistanceJoint;

namespace engine {

class Physics2D;
class Rigidbody2D;

// A spring between this object's Rigidbody2D and another body (or a fixed
// world point), pulling the anchors towards `distance` apart. The joint is
// made at the first physics step at which both bodies exist, and made again
// after it was lost while this component stays enabled. When the connected
// body is destroyed the spring breaks and stays broken until it is given a
// new body.
//
// A spring from a body that cannot move to a body that touches nothing (its
// colliders all triggers, its rotation frozen) is stepped here rather than by
// Box2D's solver, with the same soft-constraint arithmetic: a board's jelly is
// dozens of such springs, and the solver's passes over them were most of a
// frame. It goes back to the solver as soon as either body stops qualifying.
class SpringJoint2D : public Component {
 public:
  // Null connects to the world: connectedAnchor is then a world point.
  Rigidbody2D* connectedBody() const { return connected_.get(); }
  void SetConnectedBody(Rigidbody2D* body);

  // In this object's local space (scaled with it).
  Vec2 anchor() const { return anchor_; }
  void SetAnchor(Vec2 anchor);
  // In the connected body's local space, or the world when there is none.
  Vec2 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vec2 anchor);

  // Rest length in world units.
  float distance() const { return distance_; }
  void SetDistance(float distance);
  // Oscillations per second; 0 makes a rigid rod of length `distance`.
  float frequency() const { return frequency_; }
  void SetFrequency(float hertz);
  // 0: no damping, 1: critically damped.
  float dampingRatio() const { return dampingRatio_; }
  void SetDampingRatio(float ratio);
  // When set, the joint takes the anchors' distance at the moment it is made.
  bool autoConfigureDistance() const { return autoConfigureDistance_; }
  void SetAutoConfigureDistance(bool autoConfigure) { autoConfigureDistance_ = autoConfigure; }

  // The spring is part of the simulation now.
  bool connected() const { return joint_ != nullptr || direct_; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Physics2D;
  friend class Rigidbody2D;

  enum class Attempt { Made, Wait, GiveUp };
  Attempt TryCreate();
  void Tune();
  void Rebuild();
  void DestroyJoint();
  // Box2D destroyed the joint along with one of its bodies.
  void Lost();

  // The spring stepped here: whether its bodies qualify now, the step itself,
  // and handing the body back to Box2D with its motion.
  static bool Qualifies(const Rigidbody2D& own, const Rigidbody2D& other, const SpringJoint2D& spring);
  bool CanStepDirectly() const;
  // Takes in wakes that came through Box2D or a moved anchor; true while the body moves.
  bool PrepareDirect();
  void StepDirectly(float dt, float dtRatio, int iterations);
  void ToSolver();
  void DropDirect();

  Physics2D* physics_ = nullptr;
  b2DistanceJoint* joint_ = nullptr;
  bool queued_ = false;
  Ref<Rigidbody2D> connected_;
  bool hasConnectedBody_ = false;  // tells "to the world" from "its body is gone"

  Vec2 anchor_;
  Vec2 connectedAnchor_;
  float distance_ = 0;
  float frequency_ = 1;
  float dampingRatio_ = 0;
  bool autoConfigureDistance_ = false;

  bool direct_ = false;
  bool solverOnly_ = false;  // it stopped qualifying once: Box2D keeps it
  Rigidbody2D* directOwn_ = nullptr;
  Rigidbody2D* directBody_ = nullptr;
  Vec2 localAnchorA_, localAnchorB_;  // in each b2Body's frame
  Vec2 lastAnchor_;                   // the fixed end's world point at the last step
  float stiffness_ = 0, damping_ = 0;
  float impulse_ = 0, lowerImpulse_ = 0;  // kept between steps for warm starting
};

}  // namespace engine
