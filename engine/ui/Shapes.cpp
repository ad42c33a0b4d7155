#include "engine/ui/Shapes.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SoftEdges.h"

namespace engine {
namespace {

struct Outline {
  Shape shape;
  Vec2 center;
  Vec2 half;
  float radius;
  int segments;  // per corner, or around an ellipse
};

// Appends the shape's contour grown by `grow` pixels (negative shrinks) and
// returns the index of its first vertex. Every growth of one outline has the
// same number of points, so two contours can be stitched into a band.
int AppendContour(std::vector<Vertex>& v, const Outline& o, float grow, Color color) {
  int first = static_cast<int>(v.size());
  float hx = std::max(0.0f, o.half.x + grow), hy = std::max(0.0f, o.half.y + grow);
  switch (o.shape) {
    case Shape::Rectangle:
      v.push_back({{o.center.x - hx, o.center.y - hy}, color});
      v.push_back({{o.center.x + hx, o.center.y - hy}, color});
      v.push_back({{o.center.x + hx, o.center.y + hy}, color});
      v.push_back({{o.center.x - hx, o.center.y + hy}, color});
      break;
    case Shape::RoundedRectangle: {
      float r = std::clamp(o.radius + grow, 0.0f, std::min(hx, hy));
      const Vec2 corners[4] = {{hx - r, hy - r}, {-(hx - r), hy - r}, {-(hx - r), -(hy - r)}, {hx - r, -(hy - r)}};
      for (int c = 0; c < 4; ++c) {
        for (int s = 0; s <= o.segments; ++s) {
          float a = (static_cast<float>(c) + static_cast<float>(s) / static_cast<float>(o.segments)) * kPi / 2;
          v.push_back(
              {{o.center.x + corners[c].x + r * std::cos(a), o.center.y + corners[c].y + r * std::sin(a)}, color});
        }
      }
      break;
    }
    case Shape::Ellipse:
      for (int s = 0; s < o.segments; ++s) {
        float a = static_cast<float>(s) / static_cast<float>(o.segments) * 2 * kPi;
        v.push_back({{o.center.x + hx * std::cos(a), o.center.y + hy * std::sin(a)}, color});
      }
      break;
  }
  return first;
}

void Fan(std::vector<Vertex>& v, std::vector<int>& idx, Vec2 center, int first, int count, Color color) {
  int c = static_cast<int>(v.size());
  v.push_back({center, color});
  for (int i = 0; i < count; ++i) {
    idx.push_back(c);
    idx.push_back(first + i);
    idx.push_back(first + (i + 1) % count);
  }
}

// Triangles between two contours of `count` points each.
void Band(std::vector<int>& idx, int a, int b, int count) {
  for (int i = 0; i < count; ++i) {
    int j = (i + 1) % count;
    idx.insert(idx.end(), {a + i, a + j, b + j, a + i, b + j, b + i});
  }
}

}  // namespace

void AppendShape(std::vector<Vertex>& v, std::vector<int>& idx, Shape shape, const Rect& px, float radius,
                 float thickness, Color color) {
  if (px.width <= 0 || px.height <= 0 || color.a <= 0) return;
  Outline o{shape, px.center(), px.size() / 2, std::max(0.0f, radius), 1};
  if (shape == Shape::RoundedRectangle && o.radius <= 0) o.shape = Shape::Rectangle;
  if (o.shape == Shape::RoundedRectangle) o.segments = std::clamp(static_cast<int>(o.radius / 3) + 2, 2, 16);
  if (o.shape == Shape::Ellipse) {
    o.segments = std::clamp(static_cast<int>(std::max(o.half.x, o.half.y) * 1.2f) + 16, 24, 160);
  }
  int count = o.shape == Shape::RoundedRectangle ? 4 * (o.segments + 1) : (o.shape == Shape::Ellipse ? o.segments : 4);
  // Straight sides too: a rectangle off the pixel grid (moving, scaled) would
  // otherwise snap to whole pixels.
  const float edge = kSoftEdge;
  Color clear{color.r, color.g, color.b, 0};

  int outer = AppendContour(v, o, -edge, color);
  Band(idx, AppendContour(v, o, edge, clear), outer, count);
  bool ring = thickness > 0 && thickness < std::min(o.half.x, o.half.y);
  if (!ring) {
    Fan(v, idx, o.center, outer, count, color);
    return;
  }
  float t = std::max(thickness, 2 * edge + 0.5f);
  int inner = AppendContour(v, o, -(t - edge), color);
  Band(idx, outer, inner, count);
  Band(idx, inner, AppendContour(v, o, -(t + edge), clear), count);
}

}  // namespace engine
