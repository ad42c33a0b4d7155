#include "engine/render/LineRenderer.h"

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

  // One strip through every point, so a translucent trail is not brighter
  // where its stretches meet.
  ctx.stroke.clear();
  float walked = 0;
  float pixelsPerUnit = 1 / ctx.unitsPerPixel();
  for (size_t i = 0; i < points.size(); ++i) {
    if (i > 0) walked += Distance(points[i - 1].xy(), points[i].xy());
    Vec2 at = ctx.ToPixel(m.Apply(points[i]));
    if (!ctx.stroke.empty() && (at - ctx.stroke.back().position).LengthSquared() < 1e-6f) continue;
    float t = walked / total;
    Color c = Lerp(startColor, endColor, t);
    c.a *= alpha;
    ctx.stroke.push_back({at, Lerp(startWidth, endWidth, t) * pixelsPerUnit, c});
  }
  ctx.vertices.clear();
  ctx.indices.clear();
  AppendSoftStroke(ctx.vertices, ctx.indices, ctx.stroke, false);
  ctx.target().FillTriangles(ctx.vertices, &ctx.indices);
}

}  // namespace engine
