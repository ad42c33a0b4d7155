/*
 * Ages the object each frame and derives its scale and alpha from that age, while its removal is
 * booked once, at creation.
 */
#include "effects/FadeAway.h"

#include "engine/core/Engine.h"

namespace pourfall {

void FadeAway::OnCreate() {
  object().alpha = startAlpha;
  transform().SetLocalScale(startScale);
  engine().Destroy(&object(), duration);
}

void FadeAway::OnUpdate() {
  float dt = engine().time().deltaTime();
  age_ += dt;
  // A duration of zero counts as finished, which avoids dividing by it.
  float t = duration > 0 ? engine::Clamp01(age_ / duration) : 1;
  // Eased out: quick to appear, slow to vanish.
  float eased = t * (2 - t);
  // Halfway, t = 0.5 gives eased = 0.75, so the default scale is already 1.0375.
  transform().SetLocalScale(engine::Lerp(startScale, endScale, eased));
  transform().SetLocalPosition(transform().localPosition() + drift * dt);
  object().alpha = startAlpha * (1 - t);
}

}  // namespace pourfall
