#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace pourfall {

// Keeps its object at a fixed offset from a target; once the target is gone
// (or none was ever given) it stays where it was and removes its object
// `_destroyDelay` seconds later, once.
class PositionFollower : public engine::Component {
 public:
  // The offset is the one between the two objects now.
  void Follow(engine::Transform& parent, float destroyDelay);

  bool removalBegun() const { return _destroyInitiated; }

 protected:
  void OnUpdate() override;

 private:
  engine::Ref<engine::Object> _followTarget;
  engine::Vec3 _offset;
  bool _destroyInitiated = false;
  float _destroyDelay = 0;  // seconds of game time
};

}  // namespace pourfall
