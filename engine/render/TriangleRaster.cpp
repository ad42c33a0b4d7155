#include "engine/render/TriangleRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Corners are whole pixels in units of half a pixel, so pixel centres are whole too.
struct Corner {
  int64_t x, y;
};

// Far enough out that nothing on a target is near it, near enough that
// products of coordinates stay well inside 64 bits.
constexpr float kFarthest = 1 << 24;

bool ToCorner(const float* xy, Corner& out) {
  if (!std::isfinite(xy[0]) || !std::isfinite(xy[1])) return false;
  // Cut towards zero to the whole pixel, as the software renderer does.
  out.x = 2 * static_cast<int64_t>(std::clamp(xy[0], -kFarthest, kFarthest));
  out.y = 2 * static_cast<int64_t>(std::clamp(xy[1], -kFarthest, kFarthest));
  return true;
}

int64_t Cross(Corner a, Corner b, int64_t cx, int64_t cy) {
  return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// Pixels centred exactly on an edge belong to the triangle on its top or left side only.
bool IsTopLeft(Corner a, Corner b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// A colour with `alpha` over what is there, rounded as SDL's x86 blitter
// rounds it (each part shifted down on its own, so a little darker than
// exact). The coverage is summed the same way: on a target it is never shown,
// and over clear pixels it is the alpha itself.
void BlendPixel(uint8_t* p, const uint8_t* c) {
  unsigned a = c[3], rest = 255 - a;
  for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(((c[k] * a) >> 8) + ((p[k] * rest) >> 8));
  p[3] = static_cast<uint8_t>(a + ((p[3] * rest) >> 8));
}

// What a pixel keeps of what is under it, added to `term` (what lies over
// it): all four bytes at once, two in each half of a word, as none carries
// into the next.
constexpr uint32_t kEvenBytes = 0x00ff00ff;

uint32_t KeepAndAdd(uint32_t under, unsigned rest, uint32_t termEven, uint32_t termOdd) {
  uint32_t even = (((under & kEvenBytes) * rest) >> 8) & kEvenBytes;
  uint32_t odd = ((((under >> 8) & kEvenBytes) * rest) >> 8) & kEvenBytes;
  return (termEven + even) | ((termOdd + odd) << 8);
}

// BlendPixel across a span in one colour.
void BlendSpan(uint8_t* row, int64_t lo, int64_t hi, const uint8_t* c) {
  unsigned a = c[3];
  uint8_t over[4] = {static_cast<uint8_t>((c[0] * a) >> 8), static_cast<uint8_t>((c[1] * a) >> 8),
                     static_cast<uint8_t>((c[2] * a) >> 8), static_cast<uint8_t>(a)};
  uint32_t term = 0;
  std::memcpy(&term, over, 4);
  const uint32_t termEven = term & kEvenBytes, termOdd = (term >> 8) & kEvenBytes;
  auto* p = reinterpret_cast<uint32_t*>(row);
  for (int64_t x = lo; x <= hi; ++x) p[x] = KeepAndAdd(p[x], 255 - a, termEven, termOdd);
}

// The first column from which `weight + x * step` (step > 0) is at least
// zero, or the last up to which it is (step < 0); worked out in floating point
// and made exact, without a division per row.
int64_t FirstInside(int64_t weight, int64_t step, double inverse, int64_t lo, int64_t hi) {
  double guess = std::ceil(static_cast<double>(-weight) * inverse);
  auto x = static_cast<int64_t>(std::clamp(guess, static_cast<double>(lo), static_cast<double>(hi + 1)));
  while (x <= hi && weight + x * step < 0) ++x;
  while (x > lo && weight + (x - 1) * step >= 0) --x;
  return x;
}

int64_t LastInside(int64_t weight, int64_t step, double inverse, int64_t lo, int64_t hi) {
  double guess = std::floor(static_cast<double>(weight) * -inverse);
  auto x = static_cast<int64_t>(std::clamp(guess, static_cast<double>(lo - 1), static_cast<double>(hi)));
  while (x >= lo && weight + x * step < 0) --x;
  while (x < hi && weight + (x + 1) * step >= 0) ++x;
  return x;
}

void FillTriangle(const PixelView& dst, const Corner (&d)[3], const uint8_t* const (&color)[3]) {
  int64_t area = Cross(d[0], d[1], d[2].x, d[2].y);
  if (area == 0) return;
  bool clockwise = area > 0;
  int64_t sign = clockwise ? 1 : -1;
  area *= sign;

  // Pixels whose centres lie between the lowest and highest corner.
  int64_t x0 = std::min({d[0].x, d[1].x, d[2].x}) / 2, x1 = std::max({d[0].x, d[1].x, d[2].x}) / 2;
  int64_t y0 = std::min({d[0].y, d[1].y, d[2].y}) / 2, y1 = std::max({d[0].y, d[1].y, d[2].y}) / 2;
  x0 = std::max<int64_t>(x0, 0);
  y0 = std::max<int64_t>(y0, 0);
  x1 = std::min<int64_t>(x1, dst.width);
  y1 = std::min<int64_t>(y1, dst.height);
  if (x0 >= x1 || y0 >= y1) return;

  // Edge i faces corner i. Its weight at the centre of pixel (x0 + x, y0 + y)
  // is atOrigin + x * perColumn + y * perRow: zero on the edge, the area at the corner.
  struct Edge {
    int64_t atOrigin, perColumn, perRow, bias;
    double inverse;  // of perColumn
  } edges[3];
  for (int i = 0; i < 3; ++i) {
    Corner a = d[(i + 1) % 3], b = d[(i + 2) % 3];
    Edge& e = edges[i];
    e.atOrigin = sign * Cross(a, b, 2 * x0 + 1, 2 * y0 + 1);
    e.perColumn = sign * 2 * (a.y - b.y);
    e.perRow = sign * 2 * (b.x - a.x);
    e.bias = IsTopLeft(a, b, clockwise) ? 0 : -1;
    e.inverse = e.perColumn != 0 ? 1.0 / static_cast<double>(e.perColumn) : 0;
  }

  bool uniform = std::memcmp(color[0], color[1], 4) == 0 && std::memcmp(color[1], color[2], 4) == 0;
  uint32_t solid = 0;
  std::memcpy(&solid, color[0], 4);
  // Each channel is the corners' weighted mean, linear across the triangle:
  // kept in sixteenths of sixteen bits (65536ths) from the origin pixel.
  double atOrigin[4] = {}, perColumn[4] = {}, perRow[4] = {};
  if (!uniform) {
    const double scale = 65536.0 / static_cast<double>(area);
    for (int k = 0; k < 4; ++k) {
      for (int i = 0; i < 3; ++i) {
        atOrigin[k] += static_cast<double>(edges[i].atOrigin) * color[i][k] * scale;
        perColumn[k] += static_cast<double>(edges[i].perColumn) * color[i][k] * scale;
        perRow[k] += static_cast<double>(edges[i].perRow) * color[i][k] * scale;
      }
    }
  }

  const int64_t width = x1 - x0;
  uint8_t* row = dst.pixels + y0 * dst.pitch + 4 * x0;
  for (int64_t y = 0; y < y1 - y0; ++y, row += dst.pitch) {
    // The columns where every edge's weight (with its bias) is at least zero.
    int64_t lo = 0, hi = width - 1;
    for (int i = 0; i < 3 && lo <= hi; ++i) {
      const Edge& e = edges[i];
      int64_t w = e.atOrigin + y * e.perRow + e.bias;
      if (e.perColumn > 0) {
        lo = FirstInside(w, e.perColumn, e.inverse, lo, hi);
      } else if (e.perColumn < 0) {
        hi = LastInside(w, e.perColumn, e.inverse, lo, hi);
      } else if (w < 0) {
        hi = lo - 1;
      }
    }
    if (lo > hi) continue;

    if (uniform) {
      if (color[0][3] == 255) {
        auto* p = reinterpret_cast<uint32_t*>(row) + lo;
        std::fill(p, p + (hi - lo + 1), solid);
      } else if (color[0][3] != 0) {
        BlendSpan(row, lo, hi, color[0]);
      }
      continue;
    }
    int64_t value[4], step[4];
    bool flatRow = true;  // as along every row of a vertical gradient
    for (int k = 0; k < 4; ++k) {
      value[k] = static_cast<int64_t>(atOrigin[k] + static_cast<double>(y) * perRow[k] +
                                      static_cast<double>(lo) * perColumn[k]);
      step[k] = static_cast<int64_t>(perColumn[k]);
      flatRow = flatRow && step[k] == 0;
    }
    if (flatRow) {
      uint8_t c[4];
      for (int k = 0; k < 4; ++k) c[k] = static_cast<uint8_t>(std::clamp<int64_t>(value[k] >> 16, 0, 255));
      if (c[3] == 255) {
        uint32_t same = 0;
        std::memcpy(&same, c, 4);
        auto* p = reinterpret_cast<uint32_t*>(row) + lo;
        std::fill(p, p + (hi - lo + 1), same);
      } else if (c[3] != 0) {
        BlendSpan(row, lo, hi, c);
      }
      continue;
    }
    for (int64_t x = lo; x <= hi; ++x) {
      uint8_t c[4];
      for (int k = 0; k < 4; ++k) {
        c[k] = static_cast<uint8_t>(std::clamp<int64_t>(value[k] >> 16, 0, 255));
        value[k] += step[k];
      }
      uint8_t* p = row + 4 * x;
      if (c[3] == 255) {
        std::memcpy(p, c, 4);
      } else if (c[3] != 0) {
        BlendPixel(p, c);
      }
    }
  }
}

// An axis-aligned rectangle the renderer fills as one: its corner and size
// cut to whole pixels, at least one each way, blended with its own rounding.
void FillRect(const PixelView& dst, float x, float y, float w, float h, const uint8_t* color) {
  auto whole = [](float v) { return static_cast<int64_t>(std::clamp(v, -kFarthest, kFarthest)); };
  int64_t x0 = whole(x), y0 = whole(y);
  int64_t x1 = x0 + std::max<int64_t>(whole(w), 1), y1 = y0 + std::max<int64_t>(whole(h), 1);
  x0 = std::max<int64_t>(x0, 0);
  y0 = std::max<int64_t>(y0, 0);
  x1 = std::min<int64_t>(x1, dst.width);
  y1 = std::min<int64_t>(y1, dst.height);
  const unsigned a = color[3], rest = 255 - a;
  if (a == 0) return;
  const unsigned r = color[0] * a / 255, g = color[1] * a / 255, b = color[2] * a / 255;
  for (int64_t yy = y0; yy < y1; ++yy) {
    uint8_t* p = dst.pixels + yy * dst.pitch + 4 * x0;
    for (int64_t xx = x0; xx < x1; ++xx, p += 4) {
      p[0] = static_cast<uint8_t>(rest * p[0] / 255 + r);
      p[1] = static_cast<uint8_t>(rest * p[1] / 255 + g);
      p[2] = static_cast<uint8_t>(rest * p[2] / 255 + b);
      p[3] = static_cast<uint8_t>(rest * p[3] / 255 + a);
    }
  }
}

// Draws a batch's triangles on `dst` as if its pixel (0, 0) were the
// target's (dx, dy), run by run. Like the software renderer, two triangles in
// a row that make an axis-aligned rectangle of one colour are filled as that
// rectangle, and corners repeated without indices that are the same point in
// the same colour count as one.
void DrawBatch(const PixelView& dst, const TriangleBatch& batch, int64_t dx, int64_t dy) {
  const size_t n = batch.rgba.size() / 4;
  const bool indexed = !batch.indices.empty();
  auto x = [&](size_t k) { return batch.xy[2 * k]; };
  auto y = [&](size_t k) { return batch.xy[2 * k + 1]; };
  auto sameColor = [&](size_t a, size_t b) { return std::memcmp(&batch.rgba[4 * a], &batch.rgba[4 * b], 4) == 0; };
  auto triangle = [&](const size_t(&k)[3]) {
    Corner d[3];
    const uint8_t* color[3];
    for (int i = 0; i < 3; ++i) {
      if (!ToCorner(&batch.xy[2 * k[i]], d[i])) return;
      d[i].x -= 2 * dx;
      d[i].y -= 2 * dy;
      color[i] = &batch.rgba[4 * k[i]];
    }
    FillTriangle(dst, d, color);
  };

  for (const TriangleBatch::Run& run : batch.runs) {
    size_t prev[3] = {};
    bool havePrev = false;
    for (size_t t = run.start; t + 3 <= run.start + run.count; t += 3) {
      size_t k[3];
      bool ok = true;
      for (size_t i = 0; i < 3 && ok; ++i) {
        if (indexed) {
          int at = t + i < batch.indices.size() ? batch.indices[t + i] : -1;
          ok = at >= 0 && static_cast<size_t>(at) < n;
          k[i] = ok ? static_cast<size_t>(at) : 0;
        } else {
          k[i] = t + i;
          ok = k[i] < n;
          for (size_t j = 0; ok && havePrev && j < 3; ++j) {
            if (x(prev[j]) == x(k[i]) && y(prev[j]) == y(k[i]) && sameColor(prev[j], k[i])) {
              k[i] = prev[j];
              break;
            }
          }
        }
      }
      if (!ok) continue;  // the renderer would refuse it
      if (!havePrev) {
        std::copy(k, k + 3, prev);
        havePrev = true;
        continue;
      }
      // A rectangle: two corners shared, A the top left and B the bottom
      // right of the new triangle, and each third corner on A's row and B's
      // column or the other way round.
      int shared = 0;
      for (size_t p : prev) shared += (p == k[0] || p == k[1] || p == k[2]) ? 1 : 0;
      bool quad = shared == 2;
      size_t a = 0, b = 0;
      if (quad) {
        auto pick = [&](auto before) {
          if (before(k[0], k[1])) return before(k[0], k[2]) ? k[0] : k[2];
          return before(k[1], k[2]) ? k[1] : k[2];
        };
        a = pick([&](size_t u, size_t v) { return x(u) <= x(v) && y(u) <= y(v); });
        b = pick([&](size_t u, size_t v) { return x(u) >= x(v) && y(u) >= y(v); });
        auto third = [&](const size_t(&tri)[3]) {
          for (size_t c : tri) {
            if (c != a && c != b) return c;
          }
          return tri[2];
        };
        auto squares = [&](size_t c) { return (x(a) == x(c) && y(b) == y(c)) || (y(a) == y(c) && x(b) == x(c)); };
        size_t c = third(k), c2 = third(prev);
        quad = squares(c) && squares(c2) && sameColor(a, b) && sameColor(a, c) && sameColor(a, c2);
      }
      if (quad) {
        float w = x(b) - x(a), h = y(b) - y(a);
        if (w != 0 && h != 0)
          FillRect(dst, x(a) - static_cast<float>(dx), y(a) - static_cast<float>(dy), w, h, &batch.rgba[4 * k[0]]);
        havePrev = false;
      } else {
        triangle(prev);
        std::copy(k, k + 3, prev);
      }
    }
    if (havePrev) triangle(prev);
  }
}

}  // namespace

void RasterTriangles(const PixelView& dst, const TriangleBatch& batch) { DrawBatch(dst, batch, 0, 0); }

std::shared_ptr<TriangleSprite> DrawSprite(const PixelView& target, const TriangleBatch& batch) {
  auto sprite = std::make_shared<TriangleSprite>();
  sprite->targetWidth = target.width;
  sprite->targetHeight = target.height;
  // The corners' bounds, cut to the target.
  int64_t x0 = target.width, y0 = target.height, x1 = 0, y1 = 0;
  for (size_t i = 0; i + 1 < batch.xy.size(); i += 2) {
    Corner c{};
    if (!ToCorner(&batch.xy[i], c)) continue;
    x0 = std::min(x0, c.x / 2);
    y0 = std::min(y0, c.y / 2);
    x1 = std::max(x1, c.x / 2);
    y1 = std::max(y1, c.y / 2);
  }
  x0 = std::max<int64_t>(x0, 0);
  y0 = std::max<int64_t>(y0, 0);
  x1 = std::min<int64_t>(x1, target.width);
  y1 = std::min<int64_t>(y1, target.height);
  if (x0 >= x1 || y0 >= y1) return sprite;
  sprite->x = static_cast<int>(x0);
  sprite->y = static_cast<int>(y0);
  sprite->width = static_cast<int>(x1 - x0);
  sprite->height = static_cast<int>(y1 - y0);
  sprite->rgba.assign(static_cast<size_t>(sprite->width) * static_cast<size_t>(sprite->height) * 4, 0);
  PixelView clear{sprite->rgba.data(), sprite->width, sprite->height, sprite->width * 4};
  DrawBatch(clear, batch, x0, y0);

  sprite->first.assign(static_cast<size_t>(sprite->height), sprite->width);
  sprite->last.assign(static_cast<size_t>(sprite->height), -1);
  for (int y = 0; y < sprite->height; ++y) {
    const uint8_t* row = clear.pixels + static_cast<size_t>(y) * static_cast<size_t>(clear.pitch);
    for (int x = 0; x < sprite->width; ++x) {
      if (row[4 * x + 3] == 0) continue;
      auto at = static_cast<size_t>(y);
      sprite->first[at] = std::min(sprite->first[at], x);
      sprite->last[at] = x;
    }
  }
  return sprite;
}

bool SpriteFits(const TriangleSprite& sprite, const PixelView& target) {
  return sprite.targetWidth == target.width && sprite.targetHeight == target.height;
}

void LaySprite(const PixelView& dst, const TriangleSprite& sprite) {
  for (int y = 0; y < sprite.height; ++y) {
    auto at = static_cast<size_t>(y);
    const uint8_t* from = sprite.rgba.data() + at * static_cast<size_t>(sprite.width) * 4;
    uint8_t* to = dst.pixels + static_cast<size_t>(sprite.y + y) * static_cast<size_t>(dst.pitch) +
                  static_cast<size_t>(sprite.x) * 4;
    // Already times its alpha: what is under keeps the rest, rounded as the
    // triangles were, so a pixel only one of them covered comes out the same
    // as filled directly.
    const auto* from32 = reinterpret_cast<const uint32_t*>(from);
    auto* to32 = reinterpret_cast<uint32_t*>(to);
    for (int x = sprite.first[at]; x <= sprite.last[at]; ++x) {
      uint32_t over = from32[x];
      unsigned a = from[4 * x + 3];
      if (a == 255) {
        to32[x] = over;
      } else if (a != 0) {
        to32[x] = KeepAndAdd(to32[x], 255 - a, over & kEvenBytes, (over >> 8) & kEvenBytes);
      }
    }
  }
}

}  // namespace engine
