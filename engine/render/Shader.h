#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SoftEdges.h"

namespace engine {

class Camera;
class Material;
class Object;
struct Mesh;

// Where a camera puts the world on the target.
struct View {
  Vec3 cameraPos;
  float pixelsPerUnit;
  float width, height;  // target pixels
};

// The triangles a renderer's shader drew last, with what they were drawn
// from: a bottle at rest sends the same triangles again instead of building
// them every frame.
struct KeptDraw {
  struct Inputs {
    const Mesh* mesh = nullptr;  // meshes are not changed once drawn
    const Material* material = nullptr;
    uint64_t materialStamp = 0;
    Affine localToWorld;
    float alpha = 0;
    View view{};
  };
  bool valid = false;
  Inputs inputs;
  TriangleBatch batch;
};

// What a shader is asked to draw: one mesh with one material at a place.
struct MeshDraw {
  const Mesh& mesh;
  const Material& material;
  const Object& object;
  Affine localToWorld;
  float alpha;     // the object's opacity times its ancestors'
  KeptDraw* kept;  // null where nothing is kept between frames
};

// Where shaders draw: the target, the camera's mapping from world to target
// pixels, and reusable buffers so drawing allocates nothing per frame.
class DrawContext {
 public:
  DrawContext(RenderTarget& target, const Camera& camera);

  RenderTarget& target() { return target_; }
  // World point to target pixel (top-left origin).
  Vec2 ToPixel(Vec3 world) const;
  // World units per target pixel, for widths of lines and outlines.
  float unitsPerPixel() const { return unitsPerPixel_; }

  // Fills triangles given in world space, each corner with its colour.
  void FillWorld(const std::vector<Vec3>& corners, const std::vector<Color>& colors);
  // Fills the mesh transformed by `m` with one colour, its edges soft.
  void FillMesh(const Mesh& mesh, const Affine& m, Color color);
  // The same triangles put in `vertices` and `indices`, not yet filled.
  void MeshTriangles(const Mesh& mesh, const Affine& m, Color color);

  // For shaders whose triangles follow from the draw's mesh, material,
  // transform and opacity and this context's view alone. FillKept draws what
  // `d` kept when those are the same as when it was kept, and says whether it
  // did; FillAndKeep fills `vertices` (with `indices` when given) and keeps them.
  // With `followMoves`, a shape that only moved (the same rotation and scale)
  // is drawn from what it kept too, shifted by as many pixels: for shaders
  // whose triangles do not depend on where in the world they are, as a moving
  // bottle's glass.
  bool FillKept(const MeshDraw& d, bool followMoves = false);
  void FillAndKeep(const MeshDraw& d, const std::vector<int>* indices);

  std::vector<Vertex> vertices;  // scratch for shaders
  std::vector<int> indices;
  std::vector<Vec2> outline;  // target pixels
  std::vector<StrokePoint> stroke;

 private:
  KeptDraw::Inputs InputsOf(const MeshDraw& d) const;

  RenderTarget& target_;
  View view_;
  float unitsPerPixel_;
};

// A shader is a drawing function registered by name; materials name the one
// that draws them and carry the properties it reads.
using ShaderFunction = std::function<void(DrawContext&, const MeshDraw&)>;

class Shaders {
 public:
  static void Register(std::string_view name, ShaderFunction draw);
  // Unknown names draw with "Unlit": a fill in the material's "_Color".
  static const ShaderFunction& Find(std::string_view name);
};

}  // namespace engine
