#include "effects/Liquid.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Engine.h"

namespace pourfall {

using engine::Material;
using engine::Vec3;

// Computed once for the whole program.
const engine::PropertyId Liquid::kFillAmount = Material::IdOf("_FillAmount");
const engine::PropertyId Liquid::kWobbleX = Material::IdOf("_WobbleX");
const engine::PropertyId Liquid::kWobbleZ = Material::IdOf("_WobbleZ");
const engine::PropertyId Liquid::kRenderQueue = Material::IdOf("_RenderQueue");

namespace {
constexpr float kTwoPi = 6.2831855f;
// Below this time scale the game counts as paused and the liquid holds still.
constexpr float kPausedTimeScale = 0.1f;

// Bit for bit: a written -0 or NaN payload counts as a change.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void Liquid::OnCreate() {
  _transform = &transform();
  _lastPos = _transform->position();
}

void Liquid::OnStart() {
  if (meshRenderer) meshRenderer->material().SetFloat(kRenderQueue, kRenderQueueValue);
}

void Liquid::OnLateUpdate() {
  // The shader is all it feeds.
  if (!engine().framesDrawn()) return Component::OnLateUpdate();
  const engine::Time& time = engine().time();
  float dt = time.deltaTime();
  // A zero-length frame has no speed to measure; keep the motion for the next one.
  if (time.timeScale() < kPausedTimeScale || dt <= 0) return;

  // A still bottle that nothing touched would compute and write the same again.
  const Inputs inputs{_transform->worldVersion(),
                      _fillAmount,
                      whatIsZero,
                      whatIsOne,
                      maxWobble,
                      recovery,
                      wobbleSpeedMove,
                      mesh.get(),
                      meshRenderer};
  // It sleeps until it moves or its owner changes what it reads.
  if (_still && inputs == _inputs && (!meshRenderer || FedStill(meshRenderer->material()))) return SleepUntilMoved();
  _inputs = inputs;

  // One walk up the hierarchy serves both the position and the mesh centre.
  const engine::Affine world = _transform->LocalToWorld();
  _currPos = {world.tx, world.ty, world.tz};
  _velocity = (_lastPos - _currPos) / dt;

  _wobbleAmountToAddX = std::clamp(_velocity.x * maxWobble, -maxWobble, maxWobble);
  _time = dt;
  _wobbleAmountToAddX *= 1 - std::clamp(dt * recovery, 0.0f, 1.0f);
  _pulse = kTwoPi * wobbleSpeedMove;
  _wobbleAmountX = _wobbleAmountToAddX * (_pulse * _time >= 0 ? 1.0f : -1.0f);

  if (meshRenderer) {
    float level = whatIsZero + (whatIsOne - whatIsZero) * engine::Clamp01(_fillAmount);
    engine::Vec2 centre = mesh ? mesh->boundsCenter() : engine::Vec2{};
    _worldPos = world.Apply({centre.x, centre.y, 0});
    _pos = _worldPos - _currPos - Vec3{0, 1 - level, 0};
    const engine::Vec4 fill{_pos.x, _pos.y, _pos.z, 0};

    Material& m = meshRenderer->material();
    if (&m != _fed || m.stamp() != _fedStamp || !SameBits(_wobbleAmountX, _fedWobbleX) || !SameBits(fill, _fedFill)) {
      m.SetFloat(kWobbleX, _wobbleAmountX);
      m.SetFloat(kWobbleZ, 0);
      m.SetVector(kFillAmount, fill);
      _fed = &m;
      _fedStamp = m.stamp();
      _fedWobbleX = _wobbleAmountX;
      _fedFill = fill;
    }
  }
  _still = SameBits(_velocity, Vec3{});  // a -0 would be written as +0 next frame
  _lastPos = _currPos;
}

bool Liquid::FedStill(const Material& m) const { return &m == _fed && m.stamp() == _fedStamp; }

}  // namespace pourfall
