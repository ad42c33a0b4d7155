#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace pourfall {

// Feeds the "Liquid" shader of a bottle every frame: the surface height from
// the fill level, and a tilt of the surface from the sideways speed (the
// wobble). Knows nothing about tiles; the owner writes fillAmount.
class Liquid : public engine::Component {
 public:
  static const engine::PropertyId kFillAmount;
  static const engine::PropertyId kWobbleX;
  static const engine::PropertyId kWobbleZ;
  static const engine::PropertyId kRenderQueue;
  static constexpr float kRenderQueueValue = 3001;

  // 0 empty to 1 full; clamped when used.
  float fillAmount() const { return _fillAmount; }
  void SetFillAmount(float fill) {
    _fillAmount = fill;
    Wake();
  }
  // A bottle at rest sleeps (see Component::Sleep): whoever gives its renderer
  // another material, or writes over the values it feeds, says so here, and
  // they are fed again on its next frame.
  void MaterialChanged() { Wake(); }

  // Authored tuning, set before its first frame.
  float whatIsZero = 0;  // surface parameter of an empty bottle
  float whatIsOne = 1;   // surface parameter of a full bottle
  float maxWobble = 10;  // degrees of tilt per unit per second of sideways speed, and the limit
  float wobbleSpeedMove = 5;
  float recovery = 1;  // damping of each frame's tilt, per second

  // Set by the owner, which wakes it (Wake) when it changes them after its first frame.
  engine::MeshRenderer* meshRenderer = nullptr;
  std::shared_ptr<const engine::Mesh> mesh;

  float wobbleAmountX() const { return _wobbleAmountX; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  // After routines and animation, so the frame's final pose is what tilts the surface.
  void OnLateUpdate() override;

 private:
  // The material still holds what this component wrote last.
  bool FedStill(const engine::Material& m) const;

  float _fillAmount = 0.8f;
  engine::Transform* _transform = nullptr;
  float _time = 0;
  float _wobbleAmountToAddX = 0;
  float _pulse = 0;
  float _wobbleAmountX = 0;
  engine::Vec3 _lastPos;
  engine::Vec3 _currPos;
  engine::Vec3 _velocity;
  engine::Vec3 _worldPos;
  engine::Vec3 _pos;
  // Everything a frame's values come from besides the frame's length, which
  // only matters to a bottle in motion.
  struct Inputs {
    uint64_t pose = 0;
    float fillAmount, whatIsZero, whatIsOne, maxWobble, recovery, wobbleSpeedMove;
    const engine::Mesh* mesh;
    const engine::MeshRenderer* meshRenderer;
    bool operator==(const Inputs&) const = default;
  };
  Inputs _inputs{};
  bool _still = false;  // the last frame measured no motion at all
  // What this component last wrote and where: a bottle at rest writes the
  // same values every frame, and the writes are most of its cost.
  const engine::Material* _fed = nullptr;
  uint64_t _fedStamp = 0;
  float _fedWobbleX = 0;
  engine::Vec4 _fedFill;
};

}  // namespace pourfall
