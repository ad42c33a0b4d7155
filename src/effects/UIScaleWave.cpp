/*
 * Sets the scale from a sine of unscaled time; the defaults swing it between 0.95 and 1.05 about
 * every 1.26 s.
 */
#include "effects/UIScaleWave.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace pourfall {

void UIScaleWave::OnCreate() { _initialScale = transform().localScale(); }

void UIScaleWave::OnUpdate() {
  auto t = static_cast<float>(engine().time().unscaledTimeExact());
  transform().SetLocalScale(1 + _amount * std::sin(t * _speed));
}

void UIScaleWave::OnDisable() { transform().SetLocalScale(_initialScale); }

}  // namespace pourfall
