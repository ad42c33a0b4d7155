/*
 * Looks up drawing functions by name and gives them a context that turns world geometry into
 * target pixels. A shader first offers its draw to FillKept, which refills the triangles of an
 * earlier draw when their inputs still match. Otherwise it builds new ones in the context's shared
 * buffers and passes them to FillAndKeep, which records the inputs for the next comparison. Those
 * buffers are overwritten by the next shape, so they must be filled before another is built.
 */
#include "engine/render/Shader.h"

#include <cstring>
#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SoftEdges.h"

namespace engine {
namespace {

void DrawUnlit(DrawContext& ctx, const MeshDraw& d) {
  static const PropertyId kColor = Material::IdOf("_Color");
  if (ctx.FillKept(d, true)) return;  // still or only moved
  Color c = d.material.GetColor(kColor, Color{1, 1, 1, 1});
  c.a *= d.alpha;
  ctx.MeshTriangles(d.mesh, d.localToWorld, c);
  ctx.FillAndKeep(d, &ctx.indices);
}

// Bit for bit, so a sign of zero or a NaN payload is never lost.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The mesh is compared by address alone, so editing its vertices in place would go unnoticed here.
bool SameInputs(const KeptDraw::Inputs& a, const KeptDraw::Inputs& b) {
  return a.mesh == b.mesh && a.material == b.material && a.materialStamp == b.materialStamp &&
         SameBits(a.localToWorld, b.localToWorld) && SameBits(a.alpha, b.alpha) &&
         SameBits(a.view.cameraPos, b.view.cameraPos) && SameBits(a.view.pixelsPerUnit, b.view.pixelsPerUnit) &&
         SameBits(a.view.width, b.view.width) && SameBits(a.view.height, b.view.height);
}

// Built on first call, so shaders can be registered during static initialisation, and "Unlit" is
// there before any lookup falls back to it.
std::map<std::string, ShaderFunction, std::less<>>& Registry() {
  static std::map<std::string, ShaderFunction, std::less<>> registry{{"Unlit", DrawUnlit}};
  return registry;
}

}  // namespace

void Shaders::Register(std::string_view name, ShaderFunction draw) { Registry()[std::string(name)] = std::move(draw); }

const ShaderFunction& Shaders::Find(std::string_view name) {
  auto& r = Registry();
  auto it = r.find(name);
  return it != r.end() ? it->second : r.find("Unlit")->second;
}

DrawContext::DrawContext(RenderTarget& target, const Camera& camera) : target_(target) {
  view_.cameraPos = camera.transform().position();
  view_.width = static_cast<float>(target.width());
  view_.height = static_cast<float>(target.height());
  float size = camera.orthographicSize > 0 ? camera.orthographicSize : 1;
  // The size is half the view's height in world units: 1280 pixels at size 5 give 128 pixels per
  // unit.
  view_.pixelsPerUnit = view_.height / (2 * size);
  unitsPerPixel_ = 1 / view_.pixelsPerUnit;
}

Vec2 DrawContext::ToPixel(Vec3 w) const {
  // World y points up and pixel y down, hence the minus: at 128 pixels per unit, one unit above
  // the camera is 128 rows nearer the top.
  return {view_.width * 0.5f + (w.x - view_.cameraPos.x) * view_.pixelsPerUnit,
          view_.height * 0.5f - (w.y - view_.cameraPos.y) * view_.pixelsPerUnit};
}

void DrawContext::FillWorld(const std::vector<Vec3>& corners, const std::vector<Color>& colors) {
  vertices.clear();
  for (size_t i = 0; i < corners.size(); ++i) {
    vertices.push_back({ToPixel(corners[i]), i < colors.size() ? colors[i] : Color{}});
  }
  target_.FillTriangles(vertices);
}

void DrawContext::FillMesh(const Mesh& mesh, const Affine& m, Color color) {
  MeshTriangles(mesh, m, color);
  target_.FillTriangles(vertices, &indices);
}

void DrawContext::MeshTriangles(const Mesh& mesh, const Affine& m, Color color) {
  vertices.clear();
  indices.clear();
  outline.clear();
  for (Vec2 v : mesh.vertices) outline.push_back(ToPixel(m.Apply({v.x, v.y, 0})));
  AppendSoftPolygon(vertices, indices, outline, mesh.triangles, color);
}

KeptDraw::Inputs DrawContext::InputsOf(const MeshDraw& d) const {
  return {&d.mesh, &d.material, d.material.stamp(), d.localToWorld, d.alpha, view_};
}

bool DrawContext::FillKept(const MeshDraw& d, bool followMoves) {
  if (!d.kept || !d.kept->valid) return false;
  KeptDraw::Inputs now = InputsOf(d);
  KeptDraw::Inputs& kept = d.kept->inputs;
  if (!SameInputs(kept, now)) {
    // With the old translation put back, any difference left is more than a move, such as a
    // rotation, a fade or a camera change, and needs new triangles.
    KeptDraw::Inputs movedBack = now;
    movedBack.localToWorld.tx = kept.localToWorld.tx;
    movedBack.localToWorld.ty = kept.localToWorld.ty;
    movedBack.localToWorld.tz = kept.localToWorld.tz;
    if (!followMoves || !SameInputs(kept, movedBack)) return false;
    // Half a unit to the right at 128 pixels per unit adds 64 to every x.
    const Vec2 from = ToPixel({kept.localToWorld.tx, kept.localToWorld.ty, 0});
    const Vec2 to = ToPixel({now.localToWorld.tx, now.localToWorld.ty, 0});
    std::vector<float>& xy = d.kept->batch.xy;
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
      xy[i] += to.x - from.x;
      xy[i + 1] += to.y - from.y;
    }
    d.kept->batch.Changed();
    // The next shift is measured from here, since the vertices now sit at the new place.
    kept = now;
  }
  target_.Fill(d.kept->batch);
  return true;
}

void DrawContext::FillAndKeep(const MeshDraw& d, const std::vector<int>* triangles) {
  if (!d.kept) {
    target_.FillTriangles(vertices, triangles);
    return;
  }
  target_.Prepare(vertices, triangles, d.kept->batch);
  d.kept->inputs = InputsOf(d);
  d.kept->valid = true;
  target_.Fill(d.kept->batch);
}

}  // namespace engine
