#pragma once

#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned rectangle: (x, y) is its minimum corner, so with y up that
// is the bottom left.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  static Rect FromMinMax(Vec2 a, Vec2 b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
  }

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width / 2, y + height / 2}; }
  // The minimum edges are inside, the maximum edges outside, so two rects that
  // share an edge never both contain a point on it.
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  Rect Scaled(float s) const { return {x * s, y * s, width * s, height * s}; }

  bool operator==(const Rect&) const = default;
};

}  // namespace engine
