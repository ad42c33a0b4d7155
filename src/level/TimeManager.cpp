/*
 * Scales the game clock and physics step together: 0.5 gives 0.01 s steps.
 */
#include "level/TimeManager.h"

#include "engine/core/Engine.h"

namespace pourfall {

void TimeManager::SetTimeScale(float val) {
  engine::Time& time = engine::GameTime();
  time.SetTimeScale(val);
  time.SetFixedDeltaTime(val * kFixedStepAtFullSpeed);
}

}  // namespace pourfall
