#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTarget.h"

namespace engine {

// The rasteriser fills whole pixels (the offscreen software one always, and
// the window's when the driver has no multisampling), so every edge is given
// its own coverage: alpha ramps from full to none across one pixel centred on
// the true edge. For a straight edge that is what averaging over the pixel gives.
inline constexpr float kSoftEdge = 0.5f;  // target pixels either side of the edge

// Moves each corner of a closed outline (target pixels, either winding) by
// `distance` along its mitred normal: positive grows the shape. Mitres are
// capped so a sharp tip does not spike.
void OffsetOutline(const std::vector<Vec2>& outline, float distance, std::vector<Vec2>& out);
// The same for two distances at once, the joins worked out once.
void OffsetOutline(const std::vector<Vec2>& outline, float distanceA, std::vector<Vec2>& outA, float distanceB,
                   std::vector<Vec2>& outB);

// Appends a filled polygon with soft edges as indexed triangles: `outline` in
// target pixels and its triangulation (as Mesh holds them).
void AppendSoftPolygon(std::vector<Vertex>& vertices, std::vector<int>& indices, const std::vector<Vec2>& outline,
                       const std::vector<uint16_t>& triangles, Color color);

struct StrokePoint {
  Vec2 position;  // target pixels
  float width;    // target pixels
  Color color;
};

// Appends a line through `points`, soft on both sides, as one strip with
// mitred joins: each stretch of the line is covered once, so a translucent
// line is no brighter at its corners. Closed lines join the last point to the first.
void AppendSoftStroke(std::vector<Vertex>& vertices, std::vector<int>& indices, const std::vector<StrokePoint>& points,
                      bool closed);

}  // namespace engine
