/*
 * Moves a canvas hand along its points, working its place out afresh from unscaled time each
 * frame.
 */
#include "tutorials/TutorialHandPath.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace pourfall {

engine::Vec2 TutorialHandPath::PositionAt(float seconds) const {
  if (points.empty()) return {};
  if (points.size() == 1) return points.front();
  const float glide = secondsPerStep * static_cast<float>(points.size() - 1);
  const float loop = 2 * restSeconds + glide;
  // With three points glide is 0.9 and loop 1.7: at 1.0 s t is 0.6 and steps 1.33, a third of the
  // way from the second point to the third.
  float t = std::fmod(std::max(seconds, 0.0f), loop) - restSeconds;
  if (t <= 0) return points.front();
  // Returning here keeps i + 1 inside the list below.
  if (t >= glide) return points.back();
  const float steps = t / secondsPerStep;
  const auto i = static_cast<size_t>(steps);
  const float f = steps - static_cast<float>(i);
  return points[i] + (points[i + 1] - points[i]) * f;
}

void TutorialHandPath::OnUpdate() {
  if (auto* rt = GetComponent<engine::RectTransform>())
    rt->anchoredPosition = PositionAt(engine().time().unscaledTime());
}

}  // namespace pourfall
