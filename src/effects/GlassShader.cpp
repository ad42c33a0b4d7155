/*
 * Draws a bottle's glass as one soft closed line through the mesh's vertices, in their stored
 * order, plus a short highlight. The mesh's triangles are not read. DrawGlass runs for materials
 * of "Glass" once RegisterGlassShader has registered it.
 */
#include "effects/GlassShader.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/SoftEdges.h"

namespace pourfall {
namespace {

using engine::Color;
using engine::Vec2;

const engine::PropertyId kColor = engine::Material::IdOf("_Color");

constexpr float kOutline = 0.035f;  // world units

void DrawGlass(engine::DrawContext& ctx, const engine::MeshDraw& d) {
  if (ctx.FillKept(d, true)) return;  // a still or moving bottle's glass
  Color tint = d.material.GetColor(kColor, Color{0.85f, 0.93f, 1.0f, 0.55f});
  tint.a *= d.alpha;
  const auto& verts = d.mesh.vertices;
  if (verts.size() < 3) return;
  auto toPixel = [&](Vec2 local) { return ctx.ToPixel(d.localToWorld.Apply({local.x, local.y, 0})); };
  // World units divided by world units per pixel: at 0.01 units per pixel the line is 3.5 pixels
  // wide, whatever the mesh's own scale.
  float width = kOutline / ctx.unitsPerPixel();

  ctx.vertices.clear();
  ctx.indices.clear();
  ctx.stroke.clear();
  for (Vec2 v : verts) ctx.stroke.push_back({toPixel(v), width, tint});
  engine::AppendSoftStroke(ctx.vertices, ctx.indices, ctx.stroke, true);

  // One highlight stripe inside the left wall of the body.
  Vec2 lo = d.mesh.boundsMin, hi = d.mesh.boundsMax;
  float x = lo.x + (hi.x - lo.x) * 0.2f;
  Color shine{1, 1, 1, 0.55f * d.alpha};
  // Only the point list starts over; the outline's vertices and indices must stay, as the stripe
  // is appended to them.
  ctx.stroke.clear();
  ctx.stroke.push_back({toPixel({x, lo.y + (hi.y - lo.y) * 0.25f}), width * 1.6f, shine});
  ctx.stroke.push_back({toPixel({x, lo.y + (hi.y - lo.y) * 0.6f}), width * 1.6f, shine});
  engine::AppendSoftStroke(ctx.vertices, ctx.indices, ctx.stroke, false);
  ctx.FillAndKeep(d, &ctx.indices);
}

}  // namespace

void RegisterGlassShader() { engine::Shaders::Register("Glass", DrawGlass); }

}  // namespace pourfall
