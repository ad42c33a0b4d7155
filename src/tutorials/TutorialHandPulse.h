#pragma once

#include "engine/core/Component.h"

namespace pourfall {

// A pointing hand's tap: it dips and rises about once a second, in real time
// so it keeps moving over a frozen game.
class TutorialHandPulse : public engine::Component {
 public:
  float baseScale = 1;
  float depth = 0.12f;  // of the scale
  float tapsPerSecond = 1.2f;

 protected:
  void OnUpdate() override;
};

}  // namespace pourfall
