#include "effects/BackgroundShaders.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/SoftEdges.h"

namespace pourfall {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

const engine::PropertyId kTop = engine::Material::IdOf("_TopColor");
const engine::PropertyId kBottom = engine::Material::IdOf("_BottomColor");
const engine::PropertyId kColor = engine::Material::IdOf("_Color");
const engine::PropertyId kShadowWidth = engine::Material::IdOf("_ShadowWidth");
const engine::PropertyId kShadowAlpha = engine::Material::IdOf("_ShadowAlpha");
const engine::PropertyId kCornerRadius = engine::Material::IdOf("_CornerRadius");

void DrawScreenGradient(engine::DrawContext& ctx, const engine::MeshDraw& d) {
  Color top = d.material.GetColor(kTop, Color{0.2f, 0.2f, 0.3f, 1});
  Color bottom = d.material.GetColor(kBottom, top);
  top.a *= d.alpha;
  bottom.a *= d.alpha;
  auto w = static_cast<float>(ctx.target().width());
  auto h = static_cast<float>(ctx.target().height());
  // Pixel rows grow downwards: the top colour sits at y = 0.
  engine::Vertex tl{{0, 0}, top}, tr{{w, 0}, top}, bl{{0, h}, bottom}, br{{w, h}, bottom};
  ctx.vertices.clear();
  ctx.vertices.insert(ctx.vertices.end(), {tl, tr, br, tl, br, bl});
  ctx.target().FillTriangles(ctx.vertices);
}

// The outward normal of a rounded rectangle's outline at v: away from the
// centre of the corner arc v lies on, or straight out along a flat side.
Vec2 OutlineNormal(Vec2 v, Vec2 center, Vec2 half, float radius) {
  Vec2 local = v - center;
  Vec2 arc{std::clamp(local.x, -half.x + radius, half.x - radius),
           std::clamp(local.y, -half.y + radius, half.y - radius)};
  Vec2 n = local - arc;
  float len = n.Length();
  if (len > 1e-5f) return n / len;
  // A sharp corner or a degenerate arc: the side it is closest to.
  float dx = half.x - std::abs(local.x), dy = half.y - std::abs(local.y);
  return dx < dy ? Vec2{local.x < 0 ? -1.0f : 1.0f, 0} : Vec2{0, local.y < 0 ? -1.0f : 1.0f};
}

void DrawBackdrop(engine::DrawContext& ctx, const engine::MeshDraw& d) {
  Color fill = d.material.GetColor(kColor, Color{1, 1, 1, 0.1f});
  fill.a *= d.alpha;
  ctx.FillMesh(d.mesh, d.localToWorld, fill);

  float width = d.material.GetFloat(kShadowWidth, 0);
  float strength = d.material.GetFloat(kShadowAlpha, 0) * d.alpha;
  const auto& outline = d.mesh.vertices;
  if (width <= 0 || strength <= 0 || outline.size() < 3) return;
  Vec2 center = d.mesh.boundsCenter();
  Vec2 half = d.mesh.boundsSize() * 0.5f;
  float radius = d.material.GetFloat(kCornerRadius, 0);
  width = std::min(width, std::min(half.x, half.y));
  Color dark{0, 0, 0, strength}, clear{0, 0, 0, 0};

  ctx.vertices.clear();
  ctx.indices.clear();
  auto at = [&](Vec2 local) { return ctx.ToPixel(d.localToWorld.Apply(Vec3{local.x, local.y, 0})); };
  // The shadow is darkest at the edge, which is soft like the fill's: three
  // rings, clear just outside, dark just inside, clear `width` in.
  float unitsPerPixel = 1 / std::max(1e-6f, Distance(at({0, 0}), at({1, 0})));
  float soft = std::min(engine::kSoftEdge * unitsPerPixel, width / 2);
  auto n = static_cast<int>(outline.size());
  for (Vec2 a : outline) {
    Vec2 normal = OutlineNormal(a, center, half, radius);
    ctx.vertices.push_back({at(a + normal * soft), clear});
    ctx.vertices.push_back({at(a - normal * soft), dark});
    ctx.vertices.push_back({at(a - normal * width), clear});
  }
  for (int i = 0; i < n; ++i) {
    int a = 3 * i, b = 3 * ((i + 1) % n);
    for (int k = 0; k < 2; ++k)
      ctx.indices.insert(ctx.indices.end(), {a + k, b + k, b + k + 1, a + k, b + k + 1, a + k + 1});
  }
  ctx.target().FillTriangles(ctx.vertices, &ctx.indices);
}

}  // namespace

void RegisterBackgroundShaders() {
  engine::Shaders::Register("ScreenGradient", DrawScreenGradient);
  engine::Shaders::Register("Backdrop", DrawBackdrop);
}

}  // namespace pourfall
