#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A flat shape in its object's local space: a simple polygon outline and its
// triangulation. Shared read-only between the objects that draw it.
struct Mesh {
  std::vector<Vec2> vertices;
  std::vector<uint16_t> triangles;  // three indices per triangle
  Vec2 boundsMin{}, boundsMax{};

  Vec2 boundsCenter() const { return (boundsMin + boundsMax) * 0.5f; }
  Vec2 boundsSize() const { return boundsMax - boundsMin; }

  // A simple polygon (no self-crossings), in either winding; triangulated by ear clipping.
  static std::shared_ptr<Mesh> Polygon(std::vector<Vec2> outline);
  static std::shared_ptr<Mesh> Rect(Vec2 size, Vec2 center = {});
  static std::shared_ptr<Mesh> RoundedRect(Vec2 size, float radius, int segmentsPerCorner = 6);
  static std::shared_ptr<Mesh> Circle(float radius, int segments = 32);

  // The same shapes, made once per set of arguments and shared for the
  // program's life: a template copied for every tile or drop draws one mesh
  // instead of triangulating its own.
  static std::shared_ptr<const Mesh> SharedRect(Vec2 size, Vec2 center = {});
  static std::shared_ptr<const Mesh> SharedRoundedRect(Vec2 size, float radius, int segmentsPerCorner = 6);
  static std::shared_ptr<const Mesh> SharedCircle(float radius, int segments = 32);
};

// Triangle indices for a simple polygon; empty when it has fewer than three corners.
std::vector<uint16_t> Triangulate(const std::vector<Vec2>& outline);

// Holds the mesh its object's renderer draws.
class MeshFilter : public Component {
 public:
  std::shared_ptr<const Mesh> mesh;
};

}  // namespace engine
