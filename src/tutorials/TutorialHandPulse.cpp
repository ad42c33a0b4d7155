/*
 * Scales a hand up and down on a sine of unscaled time.
 */
#include "tutorials/TutorialHandPulse.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace pourfall {

void TutorialHandPulse::OnUpdate() {
  constexpr float kTau = 6.2831853f;
  const float phase = std::sin(engine().time().unscaledTime() * tapsPerSecond * kTau);
  // With depth 0.12 the factor runs from 1 at phase -1 down to 0.88 at phase 1.
  transform().SetLocalScale(baseScale * (1 - depth * 0.5f * (1 + phase)));
}

}  // namespace pourfall
