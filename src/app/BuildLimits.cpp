/*
 * Draws a rectangle of the authored size, centred on the offset, with a line renderer added to its
 * own object at start; outside a development run it disables and destroys itself on creation.
 */
#include "app/BuildLimits.h"

#include "app/DevelopmentRun.h"
#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"

namespace pourfall {

constexpr float kOutlineWidth = 0.03f;  // world units
constexpr int kOverEverything = 5000;

void BuildLimits::OnCreate() {
  if (DevelopmentRun::In(engine())) return;
  SetEnabled(false);
  engine().Destroy(static_cast<engine::Component*>(this));
}

void BuildLimits::OnStart() {
  auto* line = object().AddComponent<engine::LineRenderer>();
  const float x = size.x / 2, y = size.y / 2;
  // The first corner is repeated to close the outline; the default width of 7.15 puts the sides at
  // x = ±3.575.
  line->points = {offset + engine::Vec3{-x, -y, 0}, offset + engine::Vec3{x, -y, 0}, offset + engine::Vec3{x, y, 0},
                  offset + engine::Vec3{-x, y, 0}, offset + engine::Vec3{-x, -y, 0}};
  line->startWidth = line->endWidth = kOutlineWidth;
  line->startColor = line->endColor = kOutlineColor;
  line->queue = kOverEverything;
}

}  // namespace pourfall
