#include "engine/render/SoftEdges.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kMiterLimit = 3;  // longest mitre, in offsets

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// The unit normal to the left of a -> b; zero when they coincide.
Vec2 LeftNormal(Vec2 a, Vec2 b) {
  Vec2 d = b - a;
  float len = d.Length();
  return len > 1e-6f ? Vec2{-d.y / len, d.x / len} : Vec2{};
}

// The offset of a join between segments with left normals n0 and n1, for a
// distance of one: the mitre, capped.
Vec2 Miter(Vec2 n0, Vec2 n1) {
  if (n0 == Vec2{}) return n1;
  if (n1 == Vec2{}) return n0;
  Vec2 sum = n0 + n1;
  float len = sum.Length();
  if (len < 1e-4f) return n0;  // the line turns straight back
  Vec2 m = sum / len;
  return m / std::max(Dot(m, n0), 1 / kMiterLimit);
}

// Mitred left offsets of every point of a polyline, for a distance of one.
void JoinOffsets(const std::vector<Vec2>& p, bool closed, std::vector<Vec2>& out) {
  size_t n = p.size();
  out.resize(n);
  for (size_t i = 0; i < n; ++i) {
    bool first = i == 0, last = i + 1 == n;
    Vec2 before = first ? (closed ? LeftNormal(p[n - 1], p[0]) : Vec2{}) : LeftNormal(p[i - 1], p[i]);
    Vec2 after = last ? (closed ? LeftNormal(p[i], p[0]) : Vec2{}) : LeftNormal(p[i], p[i + 1]);
    out[i] = Miter(before, after);
  }
}

float SignedArea(const std::vector<Vec2>& p) {
  float area = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    Vec2 a = p[i], b = p[(i + 1) % p.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area / 2;
}

Color Clear(Color c) { return {c.r, c.g, c.b, 0}; }

}  // namespace

void OffsetOutline(const std::vector<Vec2>& outline, float distance, std::vector<Vec2>& out) {
  static thread_local std::vector<Vec2> offsets;
  JoinOffsets(outline, true, offsets);
  // The left side is the inside when the area is positive.
  float outward = SignedArea(outline) > 0 ? -distance : distance;
  out.resize(outline.size());
  for (size_t i = 0; i < outline.size(); ++i) out[i] = outline[i] + offsets[i] * outward;
}

void OffsetOutline(const std::vector<Vec2>& outline, float distanceA, std::vector<Vec2>& outA, float distanceB,
                   std::vector<Vec2>& outB) {
  static thread_local std::vector<Vec2> offsets;
  JoinOffsets(outline, true, offsets);
  bool leftIsInside = SignedArea(outline) > 0;
  float outwardA = leftIsInside ? -distanceA : distanceA, outwardB = leftIsInside ? -distanceB : distanceB;
  outA.resize(outline.size());
  outB.resize(outline.size());
  for (size_t i = 0; i < outline.size(); ++i) {
    outA[i] = outline[i] + offsets[i] * outwardA;
    outB[i] = outline[i] + offsets[i] * outwardB;
  }
}

void AppendSoftPolygon(std::vector<Vertex>& v, std::vector<int>& idx, const std::vector<Vec2>& outline,
                       const std::vector<uint16_t>& triangles, Color color) {
  size_t n = outline.size();
  if (n < 3 || triangles.empty() || color.a <= 0) return;
  static thread_local std::vector<Vec2> inner, outer;
  // A shape only a few pixels across keeps more of its inside solid.
  Vec2 lo = outline[0], hi = outline[0];
  for (Vec2 p : outline) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  float shrink = std::min(kSoftEdge, 0.25f * std::min(hi.x - lo.x, hi.y - lo.y));
  OffsetOutline(outline, -shrink, inner, kSoftEdge, outer);

  int in = static_cast<int>(v.size()), out = in + static_cast<int>(n);
  for (Vec2 p : inner) v.push_back({p, color});
  for (Vec2 p : outer) v.push_back({p, Clear(color)});
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    if (triangles[t] >= n || triangles[t + 1] >= n || triangles[t + 2] >= n) continue;  // not this outline's
    idx.insert(idx.end(), {in + triangles[t], in + triangles[t + 1], in + triangles[t + 2]});
  }
  for (int i = 0; i < static_cast<int>(n); ++i) {
    int j = (i + 1) % static_cast<int>(n);
    idx.insert(idx.end(), {in + i, in + j, out + j, in + i, out + j, out + i});
  }
}

void AppendSoftStroke(std::vector<Vertex>& v, std::vector<int>& idx, const std::vector<StrokePoint>& points,
                      bool closed) {
  static thread_local std::vector<Vec2> positions, offsets;
  positions.clear();
  for (const auto& p : points) positions.push_back(p.position);
  size_t n = positions.size();
  if (n < 2) return;
  closed = closed && n > 2;
  JoinOffsets(positions, closed, offsets);

  // Four corners across each point: clear, full, full, clear. A line thinner
  // than the ramp keeps its width's worth of coverage by fading instead.
  auto row = [&](Vec2 at, Vec2 offset, float width, Color c) {
    float half = width / 2;
    float core = std::max(0.0f, half - kSoftEdge), outer = core + 2 * kSoftEdge;
    Color full = c;
    full.a *= std::clamp(half / kSoftEdge, 0.0f, 1.0f);
    int first = static_cast<int>(v.size());
    v.push_back({at + offset * outer, Clear(c)});
    v.push_back({at + offset * core, full});
    v.push_back({at - offset * core, full});
    v.push_back({at - offset * outer, Clear(c)});
    return first;
  };
  auto band = [&](int a, int b) {
    for (int k = 0; k < 3; ++k) idx.insert(idx.end(), {a + k, a + k + 1, b + k + 1, a + k, b + k + 1, b + k});
  };

  int first = static_cast<int>(v.size());
  for (size_t i = 0; i < n; ++i) row(positions[i], offsets[i], points[i].width, points[i].color);
  for (size_t i = 0; i + 1 < n; ++i) band(first + 4 * static_cast<int>(i), first + 4 * static_cast<int>(i + 1));
  if (closed) {
    band(first + 4 * static_cast<int>(n - 1), first);
    return;
  }
  // Open ends fade out over the ramp beyond the last point.
  auto cap = [&](size_t end, size_t inward) {
    Vec2 along = positions[end] - positions[inward];
    float len = along.Length();
    if (len <= 1e-6f) return;
    StrokePoint p = points[end];
    p.color.a = 0;
    band(first + 4 * static_cast<int>(end),
         row(p.position + along * (kSoftEdge / len), offsets[end], p.width, p.color));
  };
  cap(0, 1);
  cap(n - 1, n - 2);
}

}  // namespace engine
