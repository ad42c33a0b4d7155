#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine::testing {

// Drives an engine frame by frame at a fixed step, for tests and tools:
// build a scene, advance frames or seconds, press at world points, read the log.
class TestHost {
 public:
  static constexpr double kStep = 1.0 / 60.0;

  explicit TestHost(EngineOptions options = {}) : engine_(std::make_unique<Engine>(options)) {}

  Engine& engine() { return *engine_; }
  Time& time() { return engine_->time(); }
  LogCapture& log() { return log_; }

  Object* Create(std::string name, Object* parent = nullptr) { return engine_->CreateObject(std::move(name), parent); }

  // Runs n frames of `dt` real seconds each.
  void Frames(int n, double dt = kStep) {
    for (int i = 0; i < n; ++i) engine_->RunFrame(dt);
  }
  // Runs as many frames of `dt` as make up `seconds` (rounded to the nearest frame).
  void Seconds(double seconds, double dt = kStep) { Frames(static_cast<int>(std::llround(seconds / dt)), dt); }

  // A press and release at a world point, delivered in the next frame, which runs.
  void PressAt(Vec2 world) {
    Vec2 screen = engine_->input().WorldToScreen({world.x, world.y, 0});
    engine_->input().QueuePointerDown(screen);
    engine_->input().QueuePointerUp(screen);
    Frames(1);
  }

 private:
  LogCapture log_;  // before the engine, so it hears the engine's teardown
  std::unique_ptr<Engine> engine_;
};

}  // namespace engine::testing
