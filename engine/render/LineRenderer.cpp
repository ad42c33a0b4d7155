#include "engine/render/LineRenderer.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/Shader.h"

namespace engine {

void LineRenderer::Draw(DrawContext& ctx) {
  if (points.size() < 2) return;
  float alpha = EffectiveAlpha(object());
  if (alpha <= 0) return;
  Affine m = useWorldSpace ? Affine{} : transform().LocalToWorld();

  // Length along the line decides each corner's colour and width.
  float total = 0;
  for (size_t i = 1; i < points.size(); ++i) total += Distance(points[i - 1].xy(), points[i].xy());
  if (total <= 0) return;

  ctx.vertices.clear();
  float walked = 0;
  for (size_t i = 1; i < points.size(); ++i) {
    Vec3 a = m.Apply(points[i - 1]), b = m.Apply(points[i]);
    Vec2 dir = b.xy() - a.xy();
    float len = dir.Length();
    if (len <= 0) continue;
    Vec2 normal{-dir.y / len, dir.x / len};
    float t0 = walked / total, t1 = (walked + len) / total;
    walked += len;
    Color c0 = Lerp(startColor, endColor, t0), c1 = Lerp(startColor, endColor, t1);
    c0.a *= alpha;
    c1.a *= alpha;
    Vec2 n0 = normal * (Lerp(startWidth, endWidth, t0) * 0.5f), n1 = normal * (Lerp(startWidth, endWidth, t1) * 0.5f);
    Vertex q[4] = {{ctx.ToPixel(Vec3(a.xy() + n0, a.z)), c0},
                   {ctx.ToPixel(Vec3(a.xy() - n0, a.z)), c0},
                   {ctx.ToPixel(Vec3(b.xy() - n1, b.z)), c1},
                   {ctx.ToPixel(Vec3(b.xy() + n1, b.z)), c1}};
    ctx.vertices.insert(ctx.vertices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
  }
  ctx.target().FillTriangles(ctx.vertices);
}

}  // namespace engine
