#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Drawable.h"

namespace engine {

// A polyline of a given width whose colour runs from startColor to endColor
// along its length (trails, guides).
class LineRenderer : public Drawable {
 public:
  std::vector<Vec3> points;
  bool useWorldSpace = true;  // else points are in the object's local space
  float startWidth = 0.1f;    // world units
  float endWidth = 0.1f;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};
  int queue = 3000;

  int renderQueue() const override { return queue; }
  void Draw(DrawContext& ctx) override;
};

}  // namespace engine
