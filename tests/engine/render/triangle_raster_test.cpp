/*
 * Compares the engine's own triangle filling with what SDL's software renderer makes of the same
 * batch, pixel by pixel. Scene builds one batch of varied shapes, DrawnBySdl and RasterTriangles
 * each draw it onto an equally cleared buffer, and Compare measures how far the two results lie
 * apart. The later tests hold the sprite path to the direct one, first through DrawSprite and
 * LaySprite, then through a RenderTarget that fills the same batch repeatedly.
 */
#include "engine/render/TriangleRaster.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SoftEdges.h"

namespace engine {
namespace {

constexpr int kSize = 160;
// The three colour channels differ from one another, so a mix-up of channel order or a wrong blend
// against the background shows in the comparison.
constexpr uint8_t kBackground[4] = {40, 90, 70, 255};

// Pixels cleared to the background, as a target's surface holds them.
std::vector<uint8_t> Cleared() {
  std::vector<uint8_t> px(static_cast<size_t>(kSize) * kSize * 4);
  for (size_t i = 0; i < px.size(); i += 4) std::memcpy(&px[i], kBackground, 4);
  return px;
}

// The view points into the vector and does not own it. The pixels must outlive the view and must
// not be resized while it is in use; the last value is the length of a row in bytes.
PixelView ViewOf(std::vector<uint8_t>& px) { return {px.data(), kSize, kSize, kSize * 4}; }

// What SDL's own software renderer makes of the batch, run by run.
std::vector<uint8_t> DrawnBySdl(const TriangleBatch& batch) {
  std::vector<uint8_t> px = Cleared();
  // The surface draws straight into px instead of a copy, so px holds the picture once the
  // renderer has been flushed.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(px.data(), kSize, kSize, 32, kSize * 4, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  auto n = static_cast<int>(batch.rgba.size() / 4);
  for (const TriangleBatch::Run& run : batch.runs) {
    SDL_SetRenderDrawBlendMode(renderer, run.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const auto* colors = reinterpret_cast<const SDL_Color*>(batch.rgba.data());
    // Without indices a run counts vertices: its start is skipped in both arrays, two floats and
    // one colour for each vertex. With indices the run counts entries of the index list, and the
    // vertex arrays are passed whole.
    if (batch.indices.empty()) {
      SDL_RenderGeometryRaw(renderer, nullptr, batch.xy.data() + 2 * run.start, 2 * sizeof(float), colors + run.start,
                            4, nullptr, 0, static_cast<int>(run.count), nullptr, 0, 4);
    } else {
      SDL_RenderGeometryRaw(renderer, nullptr, batch.xy.data(), 2 * sizeof(float), colors, 4, nullptr, 0, n,
                            batch.indices.data() + run.start, static_cast<int>(run.count), sizeof(int));
    }
  }
  // SDL may queue the geometry, so it is flushed before px is read. The renderer goes before the
  // surface because it draws into it.
  SDL_RenderFlush(renderer);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return px;
}

// The largest gap tells of a pixel that one side covers and the other does not; the count tells
// how widespread small rounding gaps are.
struct Difference {
  int largest = 0;
  int pixelsOverOne = 0;  // pixels with a channel more than one apart
};

Difference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  Difference d;
  for (size_t i = 0; i < a.size(); i += 4) {
    int most = 0;
    // The fourth byte, alpha, is left out: colour alone is compared.
    for (size_t k = 0; k < 3; ++k) most = std::max(most, std::abs(a[i + k] - b[i + k]));
    d.largest = std::max(d.largest, most);
    d.pixelsOverOne += most > 1 ? 1 : 0;
  }
  return d;
}

// Shapes as the game draws them: soft-edged polygons turned at odd angles,
// translucent strokes, rectangles of one colour, a gradient, shapes cut by the
// edges of the target, and loose triangles without indices.
TriangleBatch Scene(const RenderTarget& target) {
  std::vector<Vertex> v;
  std::vector<int> idx;
  auto hexagon = Mesh::Circle(1, 6);
  for (int i = 0; i < 5; ++i) {
    std::vector<Vec2> outline;
    // The five hexagons turn by 0 to 1.48 radians and grow from 12 to 48 pixels in radius, so
    // their edges cross the pixel grid at many slopes.
    float turn = 0.37f * static_cast<float>(i), scale = 12 + 9 * static_cast<float>(i);
    Vec2 at{20.3f + 31.7f * static_cast<float>(i), 30.6f + 23.1f * static_cast<float>(i % 3)};
    for (Vec2 p : hexagon->vertices) {
      outline.push_back({at.x + scale * (p.x * std::cos(turn) - p.y * std::sin(turn)),
                         at.y + scale * (p.x * std::sin(turn) + p.y * std::cos(turn))});
    }
    AppendSoftPolygon(v, idx, outline, hexagon->triangles, Color{0.2f * i, 0.8f, 1 - 0.15f * i, i % 2 ? 0.6f : 1});
  }
  std::vector<StrokePoint> line;
  for (int i = 0; i < 8; ++i) {
    // The points zigzag from x = -10 to x = 167.1, leaving the 160 pixel target on both sides,
    // while the width grows from 1 to 10.1.
    line.push_back({{-10.0f + 25.3f * i, 120.0f + (i % 2 ? 14.2f : -9.7f)}, 1.0f + 1.3f * i, Color{1, 1, 1, 0.7f}});
  }
  AppendSoftStroke(v, idx, line, false);
  auto rect = [&](float x0, float y0, float x1, float y1, Color c) {
    // Indices count from the start of the shared vertex list, so the number of vertices already
    // there has to be taken before the four corners are added.
    int first = static_cast<int>(v.size());
    v.insert(v.end(), {{{x0, y0}, c}, {{x1, y0}, c}, {{x1, y1}, c}, {{x0, y1}, c}});
    idx.insert(idx.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  };
  rect(100.4f, 10.7f, 102.9f, 60.2f, Color{1, 0.9f, 0.2f, 1});  // a thin highlight
  rect(120.6f, 20.1f, 150.2f, 21.3f, Color{0.1f, 0.1f, 0.9f, 0.5f});
  rect(140, 140, 190, 175, Color{0.9f, 0.3f, 0.3f, 1});  // past the corner
  int first = static_cast<int>(v.size());
  // One triangle has three colours and two alphas and also sticks out on the left and at the
  // bottom, which tests interpolation together with clipping.
  v.insert(v.end(), {{{-20, 60}, Color{1, 0, 0, 1}}, {{90, 150}, Color{0, 1, 0, 0.4f}}, {{5, 170}, Color{0, 0, 1, 1}}});
  idx.insert(idx.end(), {first, first + 1, first + 2});
  TriangleBatch batch;
  target.Prepare(v, &idx, batch);

  // Two loose triangles sharing an edge, repeated corners and all.
  std::vector<Vertex> loose = {
      {{60.5f, 80.5f}, Color{0.5f, 0, 0.5f, 0.8f}}, {{80.5f, 80.5f}, Color{0.5f, 0, 0.5f, 0.8f}},
      {{80.5f, 95.5f}, Color{0.5f, 0, 0.5f, 0.8f}}, {{60.5f, 80.5f}, Color{0.5f, 0, 0.5f, 0.8f}},
      {{80.5f, 95.5f}, Color{0.5f, 0, 0.5f, 0.8f}}, {{60.5f, 95.5f}, Color{0.5f, 0, 0.5f, 0.8f}},
      {{30.2f, 85.9f}, Color{0, 1, 1, 1}},          {{55.8f, 99.1f}, Color{0, 1, 1, 0.2f}},
      {{33.3f, 104.4f}, Color{1, 1, 0, 1}}};
  TriangleBatch more;
  target.Prepare(loose, nullptr, more);
  // The number of vertices has to be read before the loose ones are appended; it is the offset
  // that turns their positions into indices of the joined list.
  size_t base = batch.rgba.size() / 4;
  batch.xy.insert(batch.xy.end(), more.xy.begin(), more.xy.end());
  batch.rgba.insert(batch.rgba.end(), more.rgba.begin(), more.rgba.end());
  // Indexed from here on, in the same runs.
  for (const auto& run : more.runs) {
    size_t start = batch.indices.size();
    // In a batch without indices a run's numbers are vertex numbers, so vertex k becomes index
    // base + k. The joined batch must have indices throughout, because both ways of drawing treat
    // a batch as wholly indexed or not at all.
    for (size_t k = run.start; k < run.start + run.count; ++k) batch.indices.push_back(static_cast<int>(base + k));
    batch.runs.push_back({start, run.count, run.opaque});
  }
  return batch;
}

TEST(TriangleRasterTest, FillsThePixelsSdlFillsWithItsColours) {
  auto target = RenderTarget::CreateOffscreen(kSize, kSize);
  ASSERT_TRUE(target);
  TriangleBatch batch = Scene(*target);
  std::vector<uint8_t> sdl = DrawnBySdl(batch), ours = Cleared();
  RasterTriangles(ViewOf(ours), batch);

  Difference d = Compare(sdl, ours);
  EXPECT_LE(d.largest, 2) << "the same pixels covered, colours rounded alike";
  EXPECT_LE(d.pixelsOverOne, 4);
  // If Scene came out empty, both pictures would be plain background and agree perfectly. At least
  // a quarter of the 25600 pixels must differ from it for the comparison to mean something.
  EXPECT_GT(Compare(sdl, Cleared()).pixelsOverOne, kSize * kSize / 4) << "the scene covers much of the target";
}

TEST(TriangleRasterTest, ASpriteLaysDownWhatTheTrianglesWould) {
  auto target = RenderTarget::CreateOffscreen(kSize, kSize);
  ASSERT_TRUE(target);
  TriangleBatch batch = Scene(*target);
  std::vector<uint8_t> direct = Cleared(), laid = Cleared();
  RasterTriangles(ViewOf(direct), batch);
  std::shared_ptr<TriangleSprite> sprite = DrawSprite(ViewOf(laid), batch);
  ASSERT_TRUE(SpriteFits(*sprite, ViewOf(laid)));
  LaySprite(ViewOf(laid), *sprite);
  // One step of difference is allowed, as the sprite path blends in a different order and may
  // round once more where triangles overlap.
  EXPECT_LE(Compare(direct, laid).largest, 1) << "a pixel one triangle covers comes out the same";

  // Off the target altogether: nothing to lay.
  TriangleBatch away;
  // All three corners have negative coordinates, so the batch has triangles but no pixel on the
  // target. The sprite made from it must still be valid to lay.
  target->Prepare({{{-50, -50}, Color{1, 1, 1, 1}}, {{-10, -50}, Color{1, 1, 1, 1}}, {{-10, -5}, Color{1, 1, 1, 1}}},
                  nullptr, away);
  std::vector<uint8_t> untouched = Cleared();
  LaySprite(ViewOf(untouched), *DrawSprite(ViewOf(untouched), away));
  EXPECT_EQ(untouched, Cleared());
}

// Triangles the target is given again unchanged are laid from their sprite;
// any change draws them afresh.
TEST(TriangleRasterTest, TheTargetRedrawsTrianglesThatChanged) {
  auto target = RenderTarget::CreateOffscreen(40, 40);
  ASSERT_TRUE(target);
  auto square = [](Color c) {
    return std::vector<Vertex>{{{10, 10}, c}, {{30, 10}, c}, {{30, 30}, c},
                               {{10, 10}, c}, {{30, 30}, c}, {{10, 30}, c}};
  };
  TriangleBatch batch;
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  // Each call clears, fills and reads the pixel at (20, 20), which lies inside the square from 10
  // to 30. Clearing first makes sure the colour comes from this fill and not from the one before.
  auto middle = [&] {
    target->Clear(Color{0, 0, 0, 1});
    target->Fill(batch);
    EXPECT_TRUE(target->ReadRgb(rgb, w, h));
    return std::vector<int>{rgb[(20 * 40 + 20) * 3], rgb[(20 * 40 + 20) * 3 + 1], rgb[(20 * 40 + 20) * 3 + 2]};
  };
  target->Prepare(square(Color{1, 0, 0, 1}), nullptr, batch);
  // The same batch is filled three times so that both the direct drawing and the kept sprite get
  // their turn; the check after the loop confirms that a sprite was made.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(middle(), (std::vector<int>{255, 0, 0})) << "fill " << i;
  EXPECT_TRUE(batch.sprite);
  target->Prepare(square(Color{0, 1, 0, 1}), nullptr, batch);
  EXPECT_EQ(middle(), (std::vector<int>{0, 255, 0})) << "prepared again";
  EXPECT_EQ(middle(), (std::vector<int>{0, 255, 0}));
  // Every second float is an x, so the square moves to 25 to 45 and leaves the middle pixel.
  // Writing to xy directly gives the batch no sign of it, which is why Changed() must follow.
  for (size_t i = 0; i < batch.xy.size(); i += 2) batch.xy[i] += 15;
  batch.Changed();
  EXPECT_EQ(middle(), (std::vector<int>{0, 0, 0})) << "moved away";
}

}  // namespace
}  // namespace engine
