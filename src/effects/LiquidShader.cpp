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
  Color edge = engine::Lerp(top, Color{1, 1, 1, top.a}, 0.45f);
  auto shade = [&](Vec2 p, bool band) {
    Color c = band ? edge : engine::Lerp(base, top, engine::Clamp01((p.y - bottom) / height));
    c.a *= d.alpha;
    return c;
  };

  static thread_local std::vector<Vec2> tri, clipped, banded;
  ctx.vertices.clear();
  auto emit = [&](const std::vector<Vec2>& poly, bool band) {
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
      for (Vec2 p : {poly[0], poly[i], poly[i + 1]}) ctx.vertices.push_back({ctx.ToPixel({p.x, p.y, 0}), shade(p, band)});
    }
  };
  for (size_t t = 0; t + 2 < d.mesh.triangles.size(); t += 3) {
    tri.clear();
    for (int k = 0; k < 3; ++k) {
      Vec2 v = d.mesh.vertices[d.mesh.triangles[t + k]];
      tri.push_back(m.Apply({v.x, v.y, 0}).xy());
    }
    ClipBelow(tri, clipped, surface, slope, center.x, true);
    if (clipped.size() < 3) continue;
    emit(clipped, false);
    // The band just under the surface, drawn lighter.
    ClipBelow(clipped, banded, surface - kSurfaceBand, slope, center.x, false);
    if (banded.size() >= 3) emit(banded, true);
  }
  ctx.target().FillTriangles(ctx.vertices);
}

}  // namespace

void RegisterLiquidShader() { engine::Shaders::Register("Liquid", DrawLiquid); }

}  // namespace pourfall
