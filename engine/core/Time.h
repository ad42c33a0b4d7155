#pragma once

#include <cstdint>

namespace engine {

// Rounding allowed when game times are compared: a wait or interval of N
// seconds is over when N less this has passed, so sums of frame times (ninety
// 1/60 s frames for 1.5 s) do not miss by a hair.
inline constexpr double kGameTimeEpsilon = 1e-6;

// Frame timing. Game time advances by the real frame time times the time
// scale; unscaled time always advances by the real frame time. Totals are kept
// in double so long sessions do not drift; per-frame values are float.
class Time {
 public:
  // Seconds of game time of this frame.
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  // Game time at the start of this frame.
  float time() const { return static_cast<float>(time_); }
  double timeExact() const { return time_; }
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  double unscaledTimeExact() const { return unscaledTime_; }
  float timeSinceSceneLoad() const { return static_cast<float>(time_ - sceneLoadTime_); }

  float timeScale() const { return timeScale_; }
  // Negative scales are treated as 0.
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

  // Seconds of game time per physics step; 0 (or less) runs no physics step.
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float step) { fixedDeltaTime_ = step < 0 ? 0 : step; }

  // Frames a second the host should aim for; 0 leaves the pace to the host.
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps < 0 ? 0 : fps; }

  // Frames started so far; the first frame is frame 1.
  uint64_t frameCount() const { return frameCount_; }

 private:
  friend class Engine;

  void BeginFrame(double realDelta) {
    unscaledDeltaTime_ = static_cast<float>(realDelta);
    deltaTime_ = static_cast<float>(realDelta * timeScale_);
    unscaledTime_ += realDelta;
    time_ += realDelta * timeScale_;
    ++frameCount_;
  }

  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  double sceneLoadTime_ = 0;
  float timeScale_ = 1;
  float fixedDeltaTime_ = 0.02f;
  int targetFrameRate_ = 0;
  uint64_t frameCount_ = 0;
};

}  // namespace engine
