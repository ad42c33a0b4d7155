#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pourfall {

// A canvas hand that shows a drag: it rests on the first point, glides
// through the others in order, rests on the last, and starts again. Real
// time, so it moves over a frozen game too.
class TutorialHandPath : public engine::Component {
 public:
  std::vector<engine::Vec2> points;  // canvas units, as the hand's anchored position
  float restSeconds = 0.4f;          // on the first and on the last point
  float secondsPerStep = 0.45f;      // from one point to the next

  // Where the hand is `seconds` into its loop.
  engine::Vec2 PositionAt(float seconds) const;

 protected:
  void OnUpdate() override;
};

}  // namespace pourfall
