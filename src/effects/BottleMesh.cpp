#include "effects/BottleMesh.h"

#include <cmath>
#include <vector>

namespace pourfall {
namespace {

using engine::Vec2;

// The right half runs from the bottom up to the lip; the left half mirrors it.
std::vector<Vec2> FlaskOutline(float inset) {
  const float bodyHalf = 0.40f - inset, bottom = -0.45f + inset, shoulder = 0.22f - inset * 0.5f;
  const float neckHalf = 0.15f - inset, top = 0.45f - inset * 0.5f, corner = 0.14f;
  std::vector<Vec2> right;
  // Rounded bottom corner.
  for (int i = 0; i <= 5; ++i) {
    float a = (-90.0f + 18.0f * static_cast<float>(i)) * engine::kDegToRad;
    right.push_back({bodyHalf - corner + std::cos(a) * corner, bottom + corner + std::sin(a) * corner});
  }
  // Rounded shoulder into the neck.
  for (int i = 0; i <= 6; ++i) {
    float t = static_cast<float>(i) / 6.0f;
    float x = bodyHalf - (bodyHalf - neckHalf) * (1 - std::cos(t * engine::kPi * 0.5f));
    float y = shoulder + 0.1f * std::sin(t * engine::kPi * 0.5f);
    right.push_back({x, y});
  }
  right.push_back({neckHalf, top});
  // Counter-clockwise: the right side upwards, then its mirror downwards.
  std::vector<Vec2> outline = right;
  for (auto it = right.rbegin(); it != right.rend(); ++it) outline.push_back({-it->x, it->y});
  return outline;
}

}  // namespace

std::shared_ptr<const engine::Mesh> BottleMesh() {
  static const std::shared_ptr<const engine::Mesh> mesh = engine::Mesh::Polygon(FlaskOutline(0));
  return mesh;
}

std::shared_ptr<const engine::Mesh> BottleLiquidMesh() {
  static const std::shared_ptr<const engine::Mesh> mesh = engine::Mesh::Polygon(FlaskOutline(0.05f));
  return mesh;
}

}  // namespace pourfall
