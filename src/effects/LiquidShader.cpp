#include "effects/LiquidShader.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"

namespace pourfall {
namespace {

using engine::Color;
using engine::DrawContext;
using engine::Material;
using engine::MeshDraw;
using engine::PropertyId;
using engine::Vec2;
using engine::Vec3;

const PropertyId kFillAmount = Material::IdOf("_FillAmount");
const PropertyId kWobbleX = Material::IdOf("_WobbleX");
const PropertyId kColor = Material::IdOf("_Color");
const PropertyId kBottomColor = Material::IdOf("_BottomColor");

constexpr float kMaxTiltDegrees = 30;
constexpr float kSurfaceBand = 0.05f;  // world units

// Keeps the part of a convex polygon where height(p) <= 0, for the line
// height(p) = p.y - (base + slope * (p.x - cx)).
void ClipBelow(const std::vector<Vec2>& in, std::vector<Vec2>& out, float base, float slope, float cx, bool keepBelow) {
  out.clear();
  auto side = [&](Vec2 p) {
    float h = p.y - (base + slope * (p.x - cx));
    return keepBelow ? h : -h;
  };
  for (size_t i = 0; i < in.size(); ++i) {
    Vec2 a = in[i], b = in[(i + 1) % in.size()];
    float sa = side(a), sb = side(b);
    if (sa <= 0) out.push_back(a);
    if ((sa < 0 && sb > 0) || (sa > 0 && sb < 0)) {
      float t = sa / (sa - sb);
      out.push_back(a + (b - a) * t);
    }
  }
}

// Where the line y = base + slope * (x - cx) crosses the outline, as x values
// in increasing order; pairs of them bound the line's spans inside the shape.
void Crossings(const std::vector<Vec2>& outline, float base, float slope, float cx, std::vector<float>& xs) {
  xs.clear();
  for (size_t i = 0; i < outline.size(); ++i) {
    Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
    float ha = a.y - (base + slope * (a.x - cx)), hb = b.y - (base + slope * (b.x - cx));
    // Half-open on one end, so a corner on the line counts once.
    if ((ha < 0) == (hb < 0)) continue;
    float t = ha / (ha - hb);
    xs.push_back(a.x + (b.x - a.x) * t);
  }
  std::sort(xs.begin(), xs.end());
}

void DrawLiquid(DrawContext& ctx, const MeshDraw& d) {
  const auto& m = d.localToWorld;
  Vec2 objectPos{m.tx, m.ty};
  Vec3 center = m.Apply({d.mesh.boundsCenter().x, d.mesh.boundsCenter().y, 0});
  // World height of the mesh: the vertical extent of its bounds through the transform.
  float height = std::fabs(m.d) * d.mesh.boundsSize().y + std::fabs(m.b) * d.mesh.boundsSize().x;
  if (height <= 0) return;

  Vec2 centerOffset = center.xy() - objectPos;
  float fill = d.material.GetVector(kFillAmount, {0, centerOffset.y, 0, 0}).y - centerOffset.y + 1;
  fill = engine::Clamp01(fill);
  if (fill <= 0) return;

  float bottom = center.y - height / 2;
  float surface = bottom + fill * height;
  float tilt = std::clamp(d.material.GetFloat(kWobbleX), -kMaxTiltDegrees, kMaxTiltDegrees);
  float slope = std::tan(tilt * engine::kDegToRad);

  Color top = d.material.GetColor(kColor, Color{1, 1, 1, 1});
  Color base = d.material.GetColor(kBottomColor, Color{top.r * 0.7f, top.g * 0.7f, top.b * 0.7f, top.a});
  auto withAlpha = [&](Color c) {
    c.a *= d.alpha;
    return c;
  };
  // Darker at the bottom, the full colour at the surface.
  auto shade = [&](Vec2 p) { return withAlpha(engine::Lerp(base, top, engine::Clamp01((p.y - bottom) / height))); };

  static thread_local std::vector<Vec2> tri, clipped, outline;
  static thread_local std::vector<float> upper, lower;
  ctx.vertices.clear();
  for (size_t t = 0; t + 2 < d.mesh.triangles.size(); t += 3) {
    tri.clear();
    for (int k = 0; k < 3; ++k) {
      Vec2 v = d.mesh.vertices[d.mesh.triangles[t + k]];
      tri.push_back(m.Apply({v.x, v.y, 0}).xy());
    }
    ClipBelow(tri, clipped, surface, slope, center.x, true);
    for (size_t i = 1; i + 1 < clipped.size(); ++i) {
      for (Vec2 p : {clipped[0], clipped[i], clipped[i + 1]}) ctx.vertices.push_back({ctx.ToPixel({p.x, p.y, 0}), shade(p)});
    }
  }

  // A lighter edge under the surface: one quad per span of the surface line
  // across the shape, so it has no seams where the triangles meet.
  float band = std::min(kSurfaceBand, fill * height);
  outline.clear();
  for (Vec2 v : d.mesh.vertices) outline.push_back(m.Apply({v.x, v.y, 0}).xy());
  Crossings(outline, surface, slope, center.x, upper);
  Crossings(outline, surface - band, slope, center.x, lower);
  if (band > 0 && upper.size() == lower.size() && upper.size() % 2 == 0) {
    Color edge = withAlpha(engine::Lerp(top, Color{1, 1, 1, top.a}, 0.5f));
    Color under = withAlpha(engine::Lerp(top, Color{1, 1, 1, top.a}, 0.15f));
    auto at = [&](float x, float lineBase) { return Vec2{x, lineBase + slope * (x - center.x)}; };
    for (size_t i = 0; i + 1 < upper.size(); i += 2) {
      Vec2 a = at(upper[i], surface), b = at(upper[i + 1], surface);
      Vec2 c = at(lower[i + 1], surface - band), e = at(lower[i], surface - band);
      engine::Vertex q[4] = {{ctx.ToPixel({a.x, a.y, 0}), edge},
                             {ctx.ToPixel({b.x, b.y, 0}), edge},
                             {ctx.ToPixel({c.x, c.y, 0}), under},
                             {ctx.ToPixel({e.x, e.y, 0}), under}};
      ctx.vertices.insert(ctx.vertices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    }
  }
  ctx.target().FillTriangles(ctx.vertices);
}

}  // namespace

void RegisterLiquidShader() { engine::Shaders::Register("Liquid", DrawLiquid); }

}  // namespace pourfall
