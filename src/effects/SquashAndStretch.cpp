#include "effects/SquashAndStretch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace pourfall {
namespace {

using engine::Vec2;

// The per-axis deformation of a stretch by `amount` along `direction` (a unit
// vector): longer along it, thinner across it, keeping the area.
Vec2 StretchAlong(Vec2 direction, float amount) {
  float along = 1 + amount;
  float across = 1 / along;
  return {across + (along - across) * direction.x * direction.x - 1,
          across + (along - across) * direction.y * direction.y - 1};
}

// Between the limits; an authored minimum above the maximum gives the maximum.
float Within(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

}  // namespace

Vec2 SquashAndStretch::Factor() const { return {1 + _deform.x, 1 + _deform.y}; }

void SquashAndStretch::OnEnable() {
  // Whatever happened while it was off is no motion of its own.
  _tracking = false;
  _lastSpeed = 0;
  _resting = false;
  Wake();
}

void SquashAndStretch::OnLateUpdate() {
  float dt = engine().time().deltaTime();
  if (dt <= 0) return;  // paused: no motion to read
  engine::Transform& t = transform();
  // At rest until it moves or something else sets its scale (which moves it too).
  if (_resting && t.worldVersion() == _restingAt && t.localScale() == _written) return SleepUntilMoved();
  Vec2 position = t.position().xy();
  if (!_tracking) {
    _tracking = true;
    _lastPosition = position;
    _base = _written = t.localScale();
    return;
  }
  Vec2 velocity = (position - _lastPosition) / dt;
  _lastPosition = position;
  float speed = velocity.Length();
  bool stopped = speed <= std::max(_settings.squashVelocityThreshold, kRestSpeed);

  Vec2 wanted;
  if (!stopped) {
    _lastDirection = velocity / speed;
    wanted = StretchAlong(_lastDirection, speed * _settings.intensity);
  } else if (_settings.landEffect && _lastSpeed >= kLandingSpeed) {
    // A fast motion stopped: flatten along it at once and let the spring restore it.
    _deform = StretchAlong(_lastDirection, -std::min(_lastSpeed * _settings.intensity, 0.5f));
  }
  _lastSpeed = stopped ? 0 : speed;

  _wanted += (wanted - _wanted) * std::min(dt * _settings.springSpeed, 1.0f);
  if (_settings.spring) {
    float omega = 2 * engine::kPi * _settings.springFrequency;
    Vec2 accel = (_wanted - _deform) * (omega * omega) - _deformVelocity * (2 * _settings.springDamping * omega);
    _deformVelocity += accel * dt;
    _deform += _deformVelocity * dt;
  } else {
    _deform = _wanted;
    _deformVelocity = {};
  }
  _deform.x = Within(1 + _deform.x, _settings.minScale.x, _settings.maxScale.x) - 1;
  _deform.y = Within(1 + _deform.y, _settings.minScale.y, _settings.maxScale.y) - 1;
  // Come to rest exactly: a scale that keeps changing by a hair re-shapes the
  // container's collider every frame.
  if (_wanted.LengthSquared() < kRest * kRest && _deform.LengthSquared() < kRest * kRest &&
      _deformVelocity.LengthSquared() < kRest * kRest) {
    _wanted = _deform = _deformVelocity = {};
  }

  // An animation that set the scale this frame gives the new base.
  engine::Vec3 current = t.localScale();
  if (!(current == _written)) _base = current;
  _written = {_base.x * (1 + _deform.x), _base.y * (1 + _deform.y), _base.z};
  t.SetLocalScale(_written);
  const Vec2 still{};
  _resting = velocity == still && _lastSpeed == 0 && _wanted == still && _deform == still && _deformVelocity == still;
  _restingAt = t.worldVersion();
}

}  // namespace pourfall
