#pragma once

#include "engine/core/Component.h"

namespace pourfall {

// Keeps its object's world rotation as it was when first started, however
// its parent turns. Restored after the frame's updates, routines and
// animation, so the frame is drawn upright.
class DontRotate : public engine::Component {
 protected:
  void OnStart() override;
  void OnLateUpdate() override;

 private:
  float _initialRotation = 0;  // degrees, world
};

}  // namespace pourfall
