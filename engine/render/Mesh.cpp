/*
 * Builds flat meshes from outlines: the shape functions make corner points, and Finish
 * triangulates them and measures their bounds. The Shared variants keep one mesh per set of
 * arguments and hand out the same const object again.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

namespace engine {
namespace {

// Twice the signed area of triangle o, a, b: positive when the turn is counter-clockwise, zero
// when the points are in line.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
  bool hasNeg = d1 < 0 || d2 < 0 || d3 < 0;
  bool hasPos = d1 > 0 || d2 > 0 || d3 > 0;
  // Zeros count for neither side, so a point on an edge is inside, and the triangle may wind
  // either way.
  return !(hasNeg && hasPos);
}

std::shared_ptr<Mesh> Finish(std::vector<Vec2> outline) {
  auto m = std::make_shared<Mesh>();
  // Must come before the move below, which empties `outline`.
  m->triangles = Triangulate(outline);
  m->vertices = std::move(outline);
  if (!m->vertices.empty()) {
    m->boundsMin = m->boundsMax = m->vertices[0];
    for (Vec2 v : m->vertices) {
      m->boundsMin = {std::min(m->boundsMin.x, v.x), std::min(m->boundsMin.y, v.y)};
      m->boundsMax = {std::max(m->boundsMax.x, v.x), std::max(m->boundsMax.y, v.y)};
    }
  }
  return m;
}

}  // namespace

// Returns index triples into `outline`, three per triangle. Indices are 16 bits wide, which caps
// an outline at 65536 corners; fewer than three corners give an empty list.
std::vector<uint16_t> Triangulate(const std::vector<Vec2>& outline) {
  std::vector<uint16_t> out;
  size_t n = outline.size();
  if (n < 3) return out;
  float area = 0;
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = outline[i], b = outline[(i + 1) % n];
    // Sums to twice the signed area; just the sign is used, to put the ring in counter-clockwise
    // order for the convexity test.
    area += a.x * b.y - b.x * a.y;
  }
  std::vector<uint16_t> ring(n);
  for (size_t i = 0; i < n; ++i) ring[i] = static_cast<uint16_t>(area >= 0 ? i : n - 1 - i);  // counter-clockwise

  // Ear clipping: fine for the few dozen corners of a bottle outline.
  size_t guard = 0;
  // A pass cuts one corner or leaves the loop, so n - 3 passes are enough.
  while (ring.size() > 3 && guard++ < n * n) {
    bool clipped = false;
    for (size_t i = 0; i < ring.size(); ++i) {
      uint16_t ia = ring[(i + ring.size() - 1) % ring.size()], ib = ring[i], ic = ring[(i + 1) % ring.size()];
      Vec2 a = outline[ia], b = outline[ib], c = outline[ic];
      if (Cross(a, b, c) <= 0) continue;  // reflex corner
      // An ear may be cut only if no other remaining corner lies in it, or the triangle could
      // cover ground outside the outline.
      bool empty = true;
      for (uint16_t j : ring) {
        if (j == ia || j == ib || j == ic) continue;
        if (InTriangle(outline[j], a, b, c)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      // For the square 0, 1, 2, 3 the first ear is (3, 0, 1), leaving 1, 2, 3 as the final
      // triangle.
      out.insert(out.end(), {ia, ib, ic});
      ring.erase(ring.begin() + static_cast<long>(i));
      clipped = true;
      // Erasing changes the neighbours, so the search starts over.
      break;
    }
    if (!clipped) break;  // degenerate outline: keep what was found
  }
  if (ring.size() == 3) out.insert(out.end(), {ring[0], ring[1], ring[2]});
  return out;
}

std::shared_ptr<Mesh> Mesh::Polygon(std::vector<Vec2> outline) { return Finish(std::move(outline)); }

std::shared_ptr<Mesh> Mesh::Rect(Vec2 size, Vec2 center) {
  Vec2 h = size * 0.5f;
  return Finish({{center.x - h.x, center.y - h.y},
                 {center.x + h.x, center.y - h.y},
                 {center.x + h.x, center.y + h.y},
                 {center.x - h.x, center.y + h.y}});
}

std::shared_ptr<Mesh> Mesh::RoundedRect(Vec2 size, float radius, int segmentsPerCorner) {
  Vec2 h = size * 0.5f;
  // A larger radius would push the corner centres past each other: a 4 x 2 rectangle caps it at 1.
  // Neither side may be negative, since std::clamp needs its upper bound to be at least the lower.
  radius = std::clamp(radius, 0.0f, std::min(h.x, h.y));
  segmentsPerCorner = std::max(1, segmentsPerCorner);
  std::vector<Vec2> outline;
  // Arc centres from the bottom right counter-clockwise, matching start angles of -90, 0, 90 and
  // 180 degrees.
  const Vec2 corners[4] = {{h.x - radius, -h.y + radius},
                           {h.x - radius, h.y - radius},
                           {-h.x + radius, h.y - radius},
                           {-h.x + radius, -h.y + radius}};
  for (int c = 0; c < 4; ++c) {
    float start = -90.0f + 90.0f * static_cast<float>(c);
    // Both ends of the arc are included, giving segmentsPerCorner + 1 points; the straight sides
    // arise between one arc's end and the next one's start.
    for (int s = 0; s <= segmentsPerCorner; ++s) {
      float angle = (start + 90.0f * static_cast<float>(s) / static_cast<float>(segmentsPerCorner)) * kDegToRad;
      outline.push_back(corners[c] + Vec2{std::cos(angle), std::sin(angle)} * radius);
    }
  }
  return Finish(std::move(outline));
}

std::shared_ptr<Mesh> Mesh::Circle(float radius, int segments) {
  segments = std::max(3, segments);
  std::vector<Vec2> outline;
  // The point at the full turn is left out because the outline closes by itself.
  for (int i = 0; i < segments; ++i) {
    float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    outline.push_back({std::cos(angle) * radius, std::sin(angle) * radius});
  }
  return Finish(std::move(outline));
}

namespace {

// Arguments by their bits, so -0 and +0 or two NaNs never share by accident.
using ShapeKey = std::array<uint32_t, 5>;

uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

template <class Make>
std::shared_ptr<const Mesh> Shared(const ShapeKey& key, Make make) {
  // Each caller's lambda is a type of its own, so each shape gets its own map. The map holds a
  // reference, so a mesh stays alive after its users let go.
  static std::map<ShapeKey, std::shared_ptr<const Mesh>> made;
  auto& mesh = made[key];
  // A new key starts as a null pointer, which is what triggers the build.
  if (!mesh) mesh = make();
  return mesh;
}

}  // namespace

std::shared_ptr<const Mesh> Mesh::SharedRect(Vec2 size, Vec2 center) {
  return Shared({0, Bits(size.x), Bits(size.y), Bits(center.x), Bits(center.y)}, [&] { return Rect(size, center); });
}

std::shared_ptr<const Mesh> Mesh::SharedRoundedRect(Vec2 size, float radius, int segmentsPerCorner) {
  // The key takes the arguments as given, before clamping, so two oversized radii make two equal
  // meshes.
  return Shared({1, Bits(size.x), Bits(size.y), Bits(radius), static_cast<uint32_t>(segmentsPerCorner)},
                [&] { return RoundedRect(size, radius, segmentsPerCorner); });
}

std::shared_ptr<const Mesh> Mesh::SharedCircle(float radius, int segments) {
  return Shared({2, Bits(radius), static_cast<uint32_t>(segments), 0, 0}, [&] { return Circle(radius, segments); });
}

}  // namespace engine
