#include "effects/GlassShader.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"

namespace pourfall {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

const engine::PropertyId kColor = engine::Material::IdOf("_Color");

constexpr float kOutline = 0.035f;  // world units

void Quad(engine::DrawContext& ctx, Vec2 a, Vec2 b, float width, Color c) {
  Vec2 d = b - a;
  float len = d.Length();
  if (len <= 0) return;
  Vec2 n{-d.y / len * width * 0.5f, d.x / len * width * 0.5f};
  engine::Vertex q[4] = {{ctx.ToPixel(Vec3(a + n)), c}, {ctx.ToPixel(Vec3(a - n)), c},
                         {ctx.ToPixel(Vec3(b - n)), c}, {ctx.ToPixel(Vec3(b + n)), c}};
  ctx.vertices.insert(ctx.vertices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
}

void DrawGlass(engine::DrawContext& ctx, const engine::MeshDraw& d) {
  Color tint = d.material.GetColor(kColor, Color{0.85f, 0.93f, 1.0f, 0.55f});
  tint.a *= d.alpha;
  const auto& verts = d.mesh.vertices;
  if (verts.size() < 3) return;

  ctx.vertices.clear();
  for (size_t i = 0; i < verts.size(); ++i) {
    Vec2 a = d.localToWorld.Apply({verts[i].x, verts[i].y, 0}).xy();
    Vec2 b = d.localToWorld.Apply({verts[(i + 1) % verts.size()].x, verts[(i + 1) % verts.size()].y, 0}).xy();
    Quad(ctx, a, b, kOutline, tint);
  }
  // One highlight stripe inside the left wall of the body.
  Vec2 lo = d.mesh.boundsMin, hi = d.mesh.boundsMax;
  float x = lo.x + (hi.x - lo.x) * 0.2f;
  Vec2 a = d.localToWorld.Apply({x, lo.y + (hi.y - lo.y) * 0.25f, 0}).xy();
  Vec2 b = d.localToWorld.Apply({x, lo.y + (hi.y - lo.y) * 0.6f, 0}).xy();
  Color shine{1, 1, 1, 0.55f * d.alpha};
  Quad(ctx, a, b, kOutline * 1.6f, shine);
  ctx.target().FillTriangles(ctx.vertices);
}

}  // namespace

void RegisterGlassShader() { engine::Shaders::Register("Glass", DrawGlass); }

}  // namespace pourfall
