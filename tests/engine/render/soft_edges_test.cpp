#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderWorld.h"
#include "engine/testing/TestHost.h"

namespace engine {
namespace {

using testing::TestHost;

// White shapes on black, 200 x 200 offscreen pixels, 20 pixels a unit.
class SoftEdgesTest : public ::testing::Test {
 protected:
  SoftEdgesTest() : host({.seed = 1, .screenWidth = 200, .screenHeight = 200}) {
    Object* cam = host.Create("camera");
    cam->transform.SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 5;
    world = &host.engine().Service<RenderWorld>();
    world->background = {0, 0, 0, 1};
  }

  // The red channel of every pixel, top row first.
  std::vector<int> Draw() {
    auto target = RenderTarget::CreateOffscreen(200, 200);
    world->DrawFrame(*target);
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    target->ReadRgb(rgb, w, h);
    std::vector<int> red;
    for (size_t i = 0; i < rgb.size(); i += 3) red.push_back(rgb[i]);
    return red;
  }

  static int Between(const std::vector<int>& red, int lo, int hi) {
    return static_cast<int>(std::count_if(red.begin(), red.end(), [&](int r) { return r > lo && r < hi; }));
  }

  TestHost host;
  RenderWorld* world = nullptr;
};

// Curved and slanted edges of filled meshes take partial coverage all round,
// and the fill keeps its area.
TEST_F(SoftEdgesTest, FilledMeshesHaveSoftEdges) {
  struct Case {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    float area;  // square units
  };
  const Case cases[] = {
      {"circle", Mesh::Circle(3, 48), 28.27f},
      {"rounded rect", Mesh::RoundedRect({6, 4}, 1.5f), 24 - (4 - kPi) * 1.5f * 1.5f},
      {"triangle", Mesh::Polygon({{-3, -2}, {3, -2}, {0, 3}}), 15},
  };
  auto material = std::make_shared<Material>();
  material->SetColor(Material::IdOf("_Color"), Color{1, 1, 1, 1});
  Object* shape = host.Create("shape");
  auto* filter = shape->AddComponent<MeshFilter>();
  shape->AddComponent<MeshRenderer>()->sharedMaterial = material;
  for (const Case& c : cases) {
    filter->mesh = c.mesh;
    std::vector<int> red = Draw();
    // A hard edge has no pixels between the fill and the background.
    EXPECT_GT(Between(red, 20, 235), 40) << c.name;
    double coverage = 0;
    for (int r : red) coverage += r / 255.0;
    EXPECT_NEAR(coverage / 400, c.area, c.area * 0.03) << c.name;
  }
}

// A translucent line with corners: each corner is as bright as the straight
// stretches beside it, and its sides are soft.
TEST_F(SoftEdgesTest, LineCornersAreNotDrawnTwice) {
  auto* line = host.Create("line")->AddComponent<LineRenderer>();
  line->points = {{-4, -3, 0}, {3, -3, 0}, {3, 3, 0}, {-2, 0.5f, 0}};
  line->startWidth = line->endWidth = 0.4f;
  line->startColor = line->endColor = Color{1, 1, 1, 0.5f};
  std::vector<int> red = Draw();
  int brightest = *std::max_element(red.begin(), red.end());
  auto at = [&](int x, int y) { return red[static_cast<size_t>(y) * 200 + x]; };
  int straight = at(100, 160);  // the middle of the bottom stretch (y = -3)
  EXPECT_NEAR(straight, 128, 4);
  EXPECT_LE(brightest, straight + 3) << "no pixel is covered twice";
  EXPECT_GT(Between(red, 10, straight - 10), 60) << "the slanted stretch has soft sides";
}

}  // namespace
}  // namespace engine
