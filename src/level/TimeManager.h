#pragma once

namespace pourfall {

// Sets the game's time scale; the physics step follows it, so a pause (0)
// also stops physics.
struct TimeManager {
  static constexpr float kFixedStepAtFullSpeed = 0.02f;  // seconds
  static void SetTimeScale(float val);
};

}  // namespace pourfall
