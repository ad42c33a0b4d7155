#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/RenderTarget.h"

namespace engine {

// Pixels of a 32-bit surface whose bytes are red, green, blue and alpha.
struct PixelView {
  uint8_t* pixels;
  int width, height;
  int pitch;  // bytes from one row to the next
};

// Fills a batch's triangles straight into `dst`, in order, each corner's
// colour blended over what is there (an opaque colour replaces it). Pixels
// are chosen as SDL's software renderer chooses them (corners cut to whole
// pixels, a pixel filled when its centre is inside, the top-left rule on
// shared edges) so a frame looks the same whichever draws it; but each row of
// a triangle is only visited across its span, and nothing is blended through
// a temporary surface. A triangle with a corner out of range is skipped.
void RasterTriangles(const PixelView& dst, const TriangleBatch& batch);

// A batch's triangles filled as above onto clear pixels, which so hold each
// colour times its alpha: laid over a target, they blend as the triangles would
// (to a unit in the last place), as often as the triangles are filled unchanged.
struct TriangleSprite {
  int x = 0, y = 0, width = 0, height = 0;  // where it lies on the target
  int targetWidth = 0, targetHeight = 0;    // what it was cut to
  std::vector<uint8_t> rgba;                // premultiplied
  std::vector<int> first, last;             // each row's coloured columns; none when first > last
};

std::shared_ptr<TriangleSprite> DrawSprite(const PixelView& target, const TriangleBatch& batch);
// Whether `sprite` was cut to a target of this size.
bool SpriteFits(const TriangleSprite& sprite, const PixelView& target);
void LaySprite(const PixelView& dst, const TriangleSprite& sprite);

}  // namespace engine
