#include <gtest/gtest.h>

#include <vector>

#include "effects/BottleMesh.h"
#include "effects/Liquid.h"
#include "effects/LiquidShader.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderWorld.h"
#include "engine/testing/TestHost.h"

namespace pourfall {
namespace {

using engine::Vec3;
using engine::Vec4;
using engine::testing::TestHost;

// A liquid on a bottle-shaped mesh, on its own object.
class LiquidTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bottle = host.Create("bottle");
    bottle->transform.SetPosition({3, 2, 0});
    bottle->AddComponent<engine::MeshFilter>()->mesh = BottleLiquidMesh();
    renderer = bottle->AddComponent<engine::MeshRenderer>();
    auto material = std::make_shared<engine::Material>("Liquid");
    material->SetColor(engine::Material::IdOf("_Color"), engine::Color::FromHex(0xE69F00));
    renderer->sharedMaterial = material;
    liquid = bottle->AddComponent<Liquid>();
    liquid->meshRenderer = renderer;
    liquid->mesh = BottleLiquidMesh();
    host.Frames(2);
  }

  Vec4 Fill() { return renderer->material().GetVector(Liquid::kFillAmount); }
  float Wobble() { return renderer->material().GetFloat(Liquid::kWobbleX); }
  // What "_FillAmount" must be for a level, from the mesh's bounds alone.
  Vec4 Expected(float level) {
    engine::Vec2 c = BottleLiquidMesh()->boundsCenter();
    return {c.x, c.y - (1 - level), 0, 0};
  }

  TestHost host;
  engine::Object* bottle = nullptr;
  engine::MeshRenderer* renderer = nullptr;
  Liquid* liquid = nullptr;
};

TEST_F(LiquidTest, AtRestTheSurfaceDependsOnlyOnFillAndMesh) {
  EXPECT_EQ(renderer->renderQueue(), 3001) << "set when first started";
  EXPECT_EQ(Wobble(), 0);
  EXPECT_EQ(renderer->material().GetFloat(Liquid::kWobbleZ, -1), 0);
  liquid->SetFillAmount(0.4f);
  host.Frames(1);
  Vec4 here = Fill();
  // Only float rounding of the world position separates it from the mesh's own figures.
  EXPECT_NEAR(here.x, Expected(0.4f).x, 1e-6f);
  EXPECT_NEAR(here.y, Expected(0.4f).y, 1e-6f);
  EXPECT_EQ(here.z, 0);
  EXPECT_EQ(here.w, 0);

  // Somewhere else, once it has come to rest there: the same values.
  bottle->transform.SetPosition({-4, 7, 0});
  host.Frames(2);
  EXPECT_EQ(Wobble(), 0) << "the first frame after stopping has no tilt";
  EXPECT_NEAR(Fill().y, here.y, 1e-6f);
}

TEST_F(LiquidTest, AtRestItWritesAgainWhatAnyoneElseChangedOrANewMaterialLacks) {
  const Vec4 fill = Fill();
  renderer->material().SetFloat(Liquid::kWobbleX, 7);
  renderer->material().SetVector(Liquid::kFillAmount, {1, 2, 3, 4});
  ASSERT_TRUE(liquid->asleep()) << "a bottle at rest leaves the frame";
  liquid->MaterialChanged();
  host.Frames(1);
  EXPECT_EQ(Wobble(), 0);
  EXPECT_EQ(Fill(), fill);

  renderer->SetMaterial(std::make_shared<engine::Material>("Liquid"));
  ASSERT_FALSE(renderer->material().HasProperty(Liquid::kWobbleX));
  liquid->MaterialChanged();
  host.Frames(1);
  EXPECT_EQ(Wobble(), 0);
  EXPECT_EQ(Fill(), fill) << "a material it never wrote to gets the values too";
}

TEST_F(LiquidTest, FillOutsideZeroToOneDrawsFullOrEmpty) {
  struct Case {
    float fill, level;
  };
  for (Case c : {Case{1.7f, 1}, Case{1, 1}, Case{-0.3f, 0}, Case{0, 0}}) {
    liquid->SetFillAmount(c.fill);
    host.Frames(1);
    EXPECT_NEAR(Fill().y, Expected(c.level).y, 1e-6f) << "fill " << c.fill;
  }
}

TEST_F(LiquidTest, SidewaysMoveTiltsTheSurfaceAgainstTheMotion) {
  bottle->transform.Translate({1, 0, 0});  // one unit right within one 1/60 s frame
  host.Frames(1);
  float dt = static_cast<float>(TestHost::kStep);
  // -60 units/s x maxWobble 10 clamps to -10, then eases by one frame of recovery.
  EXPECT_FLOAT_EQ(Wobble(), -10 * (1 - dt));
  EXPECT_FLOAT_EQ(liquid->wobbleAmountX(), -10 * (1 - dt));

  bottle->transform.Translate({-0.001f, 0, 0});
  host.Frames(1);
  EXPECT_NEAR(Wobble(), 0.001f / dt * 10 * (1 - dt), 1e-3f) << "small speeds are not clamped";
}

TEST_F(LiquidTest, PausedGameHoldsTheValuesAndTheFirstFrameAfterCoversTheWholeMove) {
  liquid->SetFillAmount(0.5f);
  host.Frames(1);
  Vec4 fill = Fill();
  host.time().SetTimeScale(0.05f);
  bottle->transform.Translate({0.001f, 0, 0});
  liquid->SetFillAmount(0.9f);
  host.Frames(5);
  EXPECT_EQ(Wobble(), 0);
  EXPECT_EQ(Fill(), fill);

  host.time().SetTimeScale(1);
  host.Frames(1);
  float dt = static_cast<float>(TestHost::kStep);
  EXPECT_NEAR(Wobble(), -0.001f / dt * 10 * (1 - dt), 1e-3f);
  EXPECT_NEAR(Fill().y, Expected(0.9f).y, 1e-6f);
}

// The "Liquid" shader must draw the level Liquid sends: nothing when empty,
// the whole inside when full, and a surface that rises with the fill.
TEST(LiquidShaderTest, DrawsTheLevelTheLiquidSends) {
  RegisterLiquidShader();
  TestHost host({.screenWidth = 200, .screenHeight = 200});
  engine::Object* cam = host.Create("camera");
  cam->transform.SetPosition({0, 0, -10});
  cam->AddComponent<engine::Camera>()->orthographicSize = 0.5f;
  engine::Object* bottle = host.Create("bottle");
  bottle->AddComponent<engine::MeshFilter>()->mesh = BottleLiquidMesh();
  auto* renderer = bottle->AddComponent<engine::MeshRenderer>();
  auto material = std::make_shared<engine::Material>("Liquid");
  material->SetColor(engine::Material::IdOf("_Color"), {1, 0, 0, 1});
  material->SetColor(engine::Material::IdOf("_BottomColor"), {1, 0, 0, 1});
  renderer->sharedMaterial = material;
  auto* liquid = bottle->AddComponent<Liquid>();
  liquid->meshRenderer = renderer;
  liquid->mesh = BottleLiquidMesh();

  auto target = engine::RenderTarget::CreateOffscreen(200, 200);
  ASSERT_NE(target, nullptr);
  auto& world = host.engine().Service<engine::RenderWorld>();
  world.background = {0, 0, 0, 1};
  // Rows (top first) holding liquid in the centre column, and the topmost one.
  auto draw = [&](float fill, int& rows, int& top) {
    liquid->SetFillAmount(fill);
    host.Frames(1);
    world.DrawFrame(*target);
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    target->ReadRgb(rgb, w, h);
    rows = 0;
    top = h;
    for (int y = 0; y < h; ++y) {
      if (rgb[static_cast<size_t>((y * w + w / 2) * 3)] > 100) {
        ++rows;
        top = std::min(top, y);
      }
    }
  };
  int empty, full, low, high, top;
  draw(0, empty, top);
  EXPECT_EQ(empty, 0);
  draw(1, full, top);
  // The inside of the flask is about 0.8 of the 1-unit view tall.
  EXPECT_GT(full, 150);
  draw(0.25f, low, top);
  draw(0.75f, high, top);
  EXPECT_NEAR(low, full * 0.25, full * 0.05);
  EXPECT_NEAR(high, full * 0.75, full * 0.05);
}

}  // namespace
}  // namespace pourfall
