#pragma once

#include "engine/core/Component.h"

namespace engine {
class Animator;
class Camera;
}  // namespace engine

namespace pourfall {

// A hand that follows the pointer and presses while it is held, for
// recording the game being played.
class UIAdHand : public engine::Component {
 public:
  static constexpr float kDistanceFromCamera = 10;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  engine::Camera* _camera = nullptr;
  engine::Animator* _animator = nullptr;
};

}  // namespace pourfall
