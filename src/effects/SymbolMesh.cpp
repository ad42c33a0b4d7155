/*
 * Computes the outlines of the tile symbols and shares one finished mesh per symbol. The helpers
 * return corner points sized from kRadius, and Make turns them into a mesh or asks for a circle or
 * rectangle directly. The first call of SymbolMesh builds all seven; later calls only look one up.
 */
#include "effects/SymbolMesh.h"

#include <array>
#include <cmath>
#include <vector>

namespace pourfall {
namespace {

using engine::Mesh;
using engine::Vec2;

constexpr float kRadius = 0.12f;  // world units, before the bottle's scale

std::vector<Vec2> Regular(int corners, float radius, float startDegrees) {
  std::vector<Vec2> out;
  for (int i = 0; i < corners; ++i) {
    float a = (startDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(corners)) * engine::kDegToRad;
    out.push_back({std::cos(a) * radius, std::sin(a) * radius});
  }
  return out;
}

std::vector<Vec2> Star() {
  std::vector<Vec2> out;
  for (int i = 0; i < 10; ++i) {
    // Points at 0.12 and notches at 0.054 take turns every 36 degrees, starting with a point at
    // the top.
    float r = i % 2 == 0 ? kRadius : kRadius * 0.45f;
    float a = (90.0f + 36.0f * static_cast<float>(i)) * engine::kDegToRad;
    out.push_back({std::cos(a) * r, std::sin(a) * r});
  }
  return out;
}

// A round bottom narrowing to a point at the top.
std::vector<Vec2> Drop() {
  const float r = kRadius * 0.7f, cy = -kRadius * 0.3f;
  std::vector<Vec2> out{{0, kRadius}};
  // Tangent points of the sides on the circle, from the right round the bottom to the left.
  const float side = std::asin(r / (kRadius - cy));
  // The tip lies 0.156 above the circle's centre, so side is asin(0.084 / 0.156), about 32.6
  // degrees. The arc runs clockwise from there to -212.6, the same direction as 147.4, so the
  // straight sides join it without a kink.
  const float from = side * engine::kRadToDeg, to = 180.0f - from;
  for (int i = 0; i <= 12; ++i) {
    float deg = from - (from + 360.0f - to) * static_cast<float>(i) / 12.0f;
    float a = deg * engine::kDegToRad;
    out.push_back({std::cos(a) * r, cy + std::sin(a) * r});
  }
  return out;
}

std::vector<Vec2> Heart() {
  std::vector<Vec2> out;
  const int n = 28;
  // The curve spans x from -16 to 16, which s scales to 0.24 units. Its lowest y is -17; the shift
  // by 2 makes that -15, or -0.1125 scaled, and roughly centres the heart.
  const float s = kRadius / 16.0f;
  for (int i = 0; i < n; ++i) {
    float t = 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(n);
    float st = std::sin(t);
    float x = 16 * st * st * st;
    float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    out.push_back({x * s, (y + 2) * s});
  }
  return out;
}

std::shared_ptr<const Mesh> Make(TileSymbol symbol) {
  switch (symbol) {
    case TileSymbol::Circle: return Mesh::Circle(kRadius * 0.85f, 20);
    case TileSymbol::Triangle: return Mesh::Polygon(Regular(3, kRadius, 90));
    case TileSymbol::Square: return Mesh::Rect({kRadius * 1.45f, kRadius * 1.45f});
    case TileSymbol::Diamond:
      return Mesh::Polygon({{0, -kRadius}, {kRadius * 0.75f, 0}, {0, kRadius}, {-kRadius * 0.75f, 0}});
    case TileSymbol::Star: return Mesh::Polygon(Star());
    case TileSymbol::Drop: return Mesh::Polygon(Drop());
    case TileSymbol::Heart: return Mesh::Polygon(Heart());
  }
  return Mesh::Circle(kRadius, 20);
}

}  // namespace

std::shared_ptr<const engine::Mesh> SymbolMesh(TileSymbol symbol) {
  static const std::array<std::shared_ptr<const Mesh>, 7> meshes = [] {
    std::array<std::shared_ptr<const Mesh>, 7> m;
    for (int i = 0; i < 7; ++i) m[static_cast<size_t>(i)] = Make(static_cast<TileSymbol>(i));
    return m;
  }();
  // A value outside 0 to 6 gets the first mesh, so a further symbol needs a larger table as well
  // as a case in Make.
  size_t index = static_cast<size_t>(symbol);
  return index < meshes.size() ? meshes[index] : meshes[0];
}

}  // namespace pourfall
