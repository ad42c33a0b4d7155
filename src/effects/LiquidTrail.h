#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class LineRenderer;
}

namespace pourfall {

// A short line behind a flying drop, in the drop's liquid colour. It keeps
// the drop's recent positions; once the drop is gone the line shrinks away
// and the trail removes itself `lingerAfterTarget` seconds later. A trail
// that is never given a target removes itself after the same time.
class LiquidTrail : public engine::Component {
 public:
  float length = 0.18f;            // seconds of motion the line shows
  float lingerAfterTarget = 1.0f;  // seconds

  // The line follows `target` from now on, fading from `color` to clear.
  void Follow(engine::Object* target, engine::Color color);
  // A new trail of the template `trailPrefab` following `target`; null when
  // there is no such template or it holds no trail.
  static LiquidTrail* SpawnBehind(engine::Object& target, std::string_view trailPrefab, engine::Color color);
  bool following() const { return static_cast<bool>(target_); }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnLateUpdate() override;

 private:
  struct Sample {
    engine::Vec3 position;
    float time;
  };
  void LetGo();
  void Rebuild(float now);

  engine::LineRenderer* line_ = nullptr;
  engine::Ref<engine::Object> target_;
  bool hadTarget_ = false;
  bool leaving_ = false;
  std::vector<Sample> samples_;  // oldest first
};

}  // namespace pourfall
