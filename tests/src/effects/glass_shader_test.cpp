#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/BottleMesh.h"
#include "effects/GlassShader.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderWorld.h"
#include "engine/testing/TestHost.h"

namespace pourfall {
namespace {

using engine::testing::TestHost;

// The glass outline at about the size a board shows it (80 pixels a cell):
// one even stroke, soft at its sides, with no brighter spots where its
// stretches join.
TEST(GlassShaderTest, OutlineIsOneSoftStrokeWithEvenCorners) {
  RegisterGlassShader();
  constexpr int kSize = 200;
  TestHost host({.screenWidth = kSize, .screenHeight = kSize});
  engine::Object* cam = host.Create("camera");
  cam->transform.SetPosition({0, 0, -10});
  cam->AddComponent<engine::Camera>()->orthographicSize = 1.25f;  // 80 px a unit
  engine::Object* glass = host.Create("glass");
  glass->AddComponent<engine::MeshFilter>()->mesh = BottleMesh();
  auto material = std::make_shared<engine::Material>("Glass");
  material->SetColor(engine::Material::IdOf("_Color"), {1, 1, 1, 0.5f});
  glass->AddComponent<engine::MeshRenderer>()->sharedMaterial = material;

  auto target = engine::RenderTarget::CreateOffscreen(kSize, kSize);
  ASSERT_NE(target, nullptr);
  auto& world = host.engine().Service<engine::RenderWorld>();
  world.background = {0, 0, 0, 1};
  world.DrawFrame(*target);
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(target->ReadRgb(rgb, w, h));
  auto at = [&](int x, int y) { return static_cast<int>(rgb[(static_cast<size_t>(y) * w + x) * 3]); };

  // The right half holds outline only (the highlight runs inside the left wall).
  int brightest = 0, soft = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = w / 2 + 1; x < w; ++x) {
      brightest = std::max(brightest, at(x, y));
      if (at(x, y) > 10 && at(x, y) < 118) ++soft;
    }
  }
  // Halfway up the straight right wall of the body (x = 0.4, y = 0).
  int wall = 0;
  for (int x = w / 2; x < w; ++x) wall = std::max(wall, at(x, h / 2));
  EXPECT_NEAR(wall, 128, 4) << "the stroke is solid across its middle";
  EXPECT_LE(brightest, wall + 3) << "no pixel of the outline is covered twice";
  EXPECT_GT(soft, 150) << "curves and sides take partial coverage";
}

}  // namespace
}  // namespace pourfall
