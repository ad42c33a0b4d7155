#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class Rigidbody2D;
}  // namespace engine

namespace pourfall {

// The soft body of a liquid bottle: its "container" child, which carries the
// visuals, hangs on a damped spring from a frozen anchor, so pushes make it
// wobble and the spring brings it back. The rig is built when the bottle
// first starts; the bottle's physics switch turns this component and the rig
// on and off.
class JellySpring : public engine::Component {
 public:
  // Rig settings: a light, heavily damped body on a soft 3 Hz spring.
  static constexpr float kMass = 0.5f;
  static constexpr float kLinearDrag = 5;
  static constexpr float kAngularDrag = 999;
  static constexpr float kGravityScale = 0.5f;
  static constexpr float kSensorRadius = 0.5f;
  static constexpr float kSpringDistance = 0.005f;
  static constexpr float kSpringDampingRatio = 0.95f;
  static constexpr float kSpringFrequency = 3;

  // Authored: the child that carries the bottle's visuals. Left unset, the
  // first object named "container" (any case) in the bottle's tree, the
  // bottle itself included, depth-first.
  engine::Ref<engine::Object> container;
  engine::Object* Container() const { return container.get(); }
  // The container's body once the rig is built.
  engine::Rigidbody2D* Body() const { return _body.get(); }

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  engine::Ref<engine::Rigidbody2D> _body;
};

}  // namespace pourfall
