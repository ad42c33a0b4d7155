#include "effects/LiquidShader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/SoftEdges.h"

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

// A corner of the liquid's geometry: where it is, and how much of the colour
// it carries (1 inside, 0 at the outer side of the soft edge).
struct Corner {
  Vec2 p;
  float cover;
};

// Keeps the part of a convex polygon where side(p) <= 0.
template <typename Side>
void Clip(const std::vector<Corner>& in, std::vector<Corner>& out, Side side) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    const Corner& a = in[i];
    const Corner& b = in[(i + 1) % in.size()];
    float sa = side(a.p), sb = side(b.p);
    if (sa <= 0) out.push_back(a);
    if ((sa < 0 && sb > 0) || (sa > 0 && sb < 0)) {
      float t = sa / (sa - sb);
      out.push_back({a.p + (b.p - a.p) * t, a.cover + (b.cover - a.cover) * t});
    }
  }
}

void DrawLiquid(DrawContext& ctx, const MeshDraw& d) {
  if (ctx.FillKept(d)) return;  // a still bottle's liquid
  const auto& m = d.localToWorld;
  Vec2 objectPos{m.tx, m.ty};
  Vec3 center = m.Apply({d.mesh.boundsCenter().x, d.mesh.boundsCenter().y, 0});
  // World height of the mesh: the vertical extent of its bounds through the transform.
  float height = std::fabs(m.d) * d.mesh.boundsSize().y + std::fabs(m.b) * d.mesh.boundsSize().x;
  if (height <= 0 || d.mesh.vertices.size() < 3) return;

  Vec2 centerOffset = center.xy() - objectPos;
  float fill = d.material.GetVector(kFillAmount, {0, centerOffset.y, 0, 0}).y - centerOffset.y + 1;
  fill = engine::Clamp01(fill);
  if (fill <= 0) return;

  float bottom = center.y - height / 2;
  float surface = bottom + fill * height;
  float tilt = std::clamp(d.material.GetFloat(kWobbleX), -kMaxTiltDegrees, kMaxTiltDegrees);
  float slope = std::tan(tilt * engine::kDegToRad);
  // Height above the surface line (negative below it).
  auto above = [&](Vec2 p) { return p.y - (surface + slope * (p.x - center.x)); };

  Color top = d.material.GetColor(kColor, Color{1, 1, 1, 1});
  Color base = d.material.GetColor(kBottomColor, Color{top.r * 0.7f, top.g * 0.7f, top.b * 0.7f, top.a});
  Color edge = engine::Lerp(top, Color{1, 1, 1, top.a}, 0.5f);
  Color under = engine::Lerp(top, Color{1, 1, 1, top.a}, 0.15f);

  // Bottom to top the liquid is: the body, darker at the bottom; a lighter
  // band under the surface; and the soft edge of the surface itself.
  const float soft = engine::kSoftEdge * ctx.unitsPerPixel();
  const float band = std::min(kSurfaceBand, fill * height);
  const float bandFrom = -std::max(band, soft), bandTo = -soft;
  auto colorAt = [&](const Corner& c, int layer) {
    float h = above(c.p);
    Color out;
    if (layer == 0) {
      out = engine::Lerp(base, top, engine::Clamp01((c.p.y - bottom) / height));
    } else if (layer == 1) {
      out = engine::Lerp(under, edge, engine::Clamp01((h - bandFrom) / (bandTo - bandFrom)));
    } else {
      out = edge;
      out.a *= engine::Clamp01((soft - h) / (2 * soft));
    }
    out.a *= c.cover * d.alpha;
    return out;
  };

  // The inside of the outline, and a fringe from it out to where the colour
  // has gone, both in world space: corners 0..n-1 the inside's, n..2n-1 the
  // fringe's outer edge.
  static thread_local std::vector<Vec2> outline, inner, outer;
  outline.clear();
  for (Vec2 v : d.mesh.vertices) outline.push_back(m.Apply({v.x, v.y, 0}).xy());
  engine::OffsetOutline(outline, -soft, inner, soft, outer);
  const size_t n = outline.size();
  static thread_local std::vector<Corner> corners;
  static thread_local std::vector<float> heights;  // above(), once per corner
  corners.clear();
  for (Vec2 p : inner) corners.push_back({p, 1});
  for (Vec2 p : outer) corners.push_back({p, 0});
  heights.clear();
  for (const Corner& c : corners) heights.push_back(above(c.p));
  static thread_local std::vector<std::array<size_t, 3>> triangles;
  triangles.clear();
  for (size_t t = 0; t + 2 < d.mesh.triangles.size(); t += 3) {
    triangles.push_back({d.mesh.triangles[t], d.mesh.triangles[t + 1], d.mesh.triangles[t + 2]});
  }
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    triangles.push_back({i, j, n + j});
    triangles.push_back({i, n + j, n + i});
  }

  // Each layer cut out of every triangle; layers meet exactly, so nothing is drawn twice.
  const float layers[4] = {-1e30f, bandFrom, bandTo, soft};
  static thread_local std::vector<Corner> polygon, cut;
  // A corner's vertex in the layer being cut, added when first wanted and
  // shared by every triangle of that layer that needs no cutting.
  static thread_local std::vector<int> cornerVertex;
  cornerVertex.resize(corners.size());
  auto vertexAt = [&](size_t i, int layer) {
    if (cornerVertex[i] < 0) {
      const Corner& c = corners[i];
      cornerVertex[i] = static_cast<int>(ctx.vertices.size());
      ctx.vertices.push_back({ctx.ToPixel({c.p.x, c.p.y, 0}), colorAt(c, layer)});
    }
    return cornerVertex[i];
  };
  ctx.vertices.clear();
  ctx.indices.clear();
  for (int layer = 0; layer < 3; ++layer) {
    float from = layers[layer], to = layers[layer + 1];
    if (to <= from) continue;
    std::fill(cornerVertex.begin(), cornerVertex.end(), -1);
    for (const auto& tri : triangles) {
      // Most triangles lie wholly outside a layer, or wholly in it, where
      // clipping would give nothing or the triangle itself.
      bool beyond = true, below = true, within = true;
      for (size_t i : tri) {
        float h = heights[i];
        beyond = beyond && h - to > 0;
        below = below && from - h > 0;
        within = within && h - to <= 0 && from - h <= 0;
      }
      if (beyond || below) continue;
      if (within) {
        for (size_t i : tri) ctx.indices.push_back(vertexAt(i, layer));
        continue;
      }
      polygon.assign({corners[tri[0]], corners[tri[1]], corners[tri[2]]});
      Clip(polygon, cut, [&](Vec2 p) { return above(p) - to; });
      Clip(cut, polygon, [&](Vec2 p) { return from - above(p); });
      for (size_t k = 1; k + 1 < polygon.size(); ++k) {
        for (const Corner& c : {polygon[0], polygon[k], polygon[k + 1]}) {
          ctx.indices.push_back(static_cast<int>(ctx.vertices.size()));
          ctx.vertices.push_back({ctx.ToPixel({c.p.x, c.p.y, 0}), colorAt(c, layer)});
        }
      }
    }
  }
  ctx.FillAndKeep(d, &ctx.indices);
}

}  // namespace

void RegisterLiquidShader() { engine::Shaders::Register("Liquid", DrawLiquid); }

}  // namespace pourfall
