#include "engine/render/Shader.h"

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
  Color c = d.material.GetColor(kColor, Color{1, 1, 1, 1});
  c.a *= d.alpha;
  ctx.FillMesh(d.mesh, d.localToWorld, c);
}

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
  cameraPos_ = camera.transform().position();
  width_ = static_cast<float>(target.width());
  height_ = static_cast<float>(target.height());
  float size = camera.orthographicSize > 0 ? camera.orthographicSize : 1;
  pixelsPerUnit_ = height_ / (2 * size);
  unitsPerPixel_ = 1 / pixelsPerUnit_;
}

Vec2 DrawContext::ToPixel(Vec3 w) const {
  return {width_ * 0.5f + (w.x - cameraPos_.x) * pixelsPerUnit_,
          height_ * 0.5f - (w.y - cameraPos_.y) * pixelsPerUnit_};
}

void DrawContext::FillWorld(const std::vector<Vec3>& corners, const std::vector<Color>& colors) {
  vertices.clear();
  for (size_t i = 0; i < corners.size(); ++i) {
    vertices.push_back({ToPixel(corners[i]), i < colors.size() ? colors[i] : Color{}});
  }
  target_.FillTriangles(vertices);
}

void DrawContext::FillMesh(const Mesh& mesh, const Affine& m, Color color) {
  vertices.clear();
  indices.clear();
  outline.clear();
  for (Vec2 v : mesh.vertices) outline.push_back(ToPixel(m.Apply({v.x, v.y, 0})));
  AppendSoftPolygon(vertices, indices, outline, mesh.triangles, color);
  target_.FillTriangles(vertices, &indices);
}

}  // namespace engine
