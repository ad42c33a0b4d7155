/*
 * Makes effect objects from their registered templates and checks that they take the liquid's
 * colour, move as they should and remove themselves in time. The templates must be registered
 * before Make looks one up by name. Self-removal is seen through Refs, which turn false when their
 * object is destroyed, with checks placed just before and just after the expected moment. The
 * bottle label is built directly instead, and tested through the render world's count of
 * drawables.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/BoardTemplates.h"
#include "effects/BottleLabel.h"
#include "effects/DropletBurst.h"
#include "effects/LiquidBubble.h"
#include "effects/LiquidTrail.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/testing/TestHost.h"

namespace pourfall {
namespace {

using engine::Object;
using engine::Ref;
using engine::testing::TestHost;

class EffectTemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterBoardTemplates();
    color.LiquidColor = engine::Color::FromHex(0x56B4E9);
    color.BottomColor = engine::Color::FromHex(0x2A6F96);
  }
  Object* Make(const char* name, engine::Vec3 at = {}) {
    const engine::Template* t = engine::Templates::Find(name);
    // An unregistered name is reported by name and gives null, so the missing template is not
    // dereferenced.
    EXPECT_NE(t, nullptr) << name;
    return t ? host.engine().Instantiate(*t, at) : nullptr;
  }

  TestHost host;
  TileData color;
};

TEST_F(EffectTemplatesTest, DropTakesTheLiquidAndRemovesItselfAfterItsDestroyAnimation) {
  Ref<Object> drop(Make("LiquidBubble"));
  auto* bubble = drop->GetComponent<LiquidBubble>();
  ASSERT_NE(bubble, nullptr);
  bubble->Initialize(&color);
  EXPECT_EQ(drop->GetComponent<engine::MeshRenderer>()->sharedMaterial, LiquidMaterialFor(color));
  host.Seconds(1);
  EXPECT_TRUE(drop) << "a drop lives until it is told to go";

  bubble->PlayDestroyAnimation();
  // The disappearing must outlast two frames but be over within about another 0.2 seconds.
  host.Frames(2);
  EXPECT_TRUE(drop) << "it plays its disappearing first";
  host.Seconds(0.2);
  EXPECT_FALSE(drop);
}

TEST_F(EffectTemplatesTest, TrailFollowsItsDropAndGoesASecondAfterIt) {
  Ref<Object> drop(Make("LiquidBubble"));
  Ref<Object> trail(Make("LiquidTrail"));
  trail->GetComponent<LiquidTrail>()->Follow(drop.get(), color.LiquidColor);
  auto* line = trail->GetComponent<engine::LineRenderer>();
  // A frame after each move lets the trail record it. The newest point is at the front: after five
  // steps of 0.1 that is x = 0.5.
  for (int i = 1; i <= 5; ++i) {
    drop->transform.SetPosition({0.1f * static_cast<float>(i), 0, 0});
    host.Frames(1);
  }
  ASSERT_GE(line->points.size(), 2u);
  EXPECT_FLOAT_EQ(line->points.front().x, 0.5f) << "the line starts at the drop";
  EXPECT_EQ(line->startColor, color.LiquidColor);
  EXPECT_EQ(line->endColor.a, 0);

  host.engine().Destroy(drop.get());
  host.Frames(1);
  // Together with the frame before it this stays just under a second after the drop went; the next
  // 0.1 crosses it. The line may be read here because the trail still exists.
  host.Seconds(0.95);
  EXPECT_TRUE(trail);
  EXPECT_TRUE(line->points.size() < 2) << "the line has shrunk away";
  host.Seconds(0.1);
  EXPECT_FALSE(trail);

  Ref<Object> orphan(Make("LiquidTrail"));
  host.Seconds(1.1);
  EXPECT_FALSE(orphan) << "a trail never given a drop removes itself too";
}

TEST_F(EffectTemplatesTest, MarkAndBurstRemoveThemselves) {
  Ref<Object> mark(Make("MarkParticles"));
  Ref<Object> burst(Make("DestroyedParticles"));
  // The droplets are thrown when the burst starts, which takes a frame.
  host.Frames(1);
  ASSERT_TRUE(burst);
  size_t droplets = burst->GetComponent<DropletBurst>()->dropletCount();
  EXPECT_GE(droplets, 6u) << "a burst no one played throws its droplets when it starts";
  EXPECT_LE(droplets, 10u);
  host.Seconds(1);
  EXPECT_FALSE(mark);
  EXPECT_FALSE(burst);
}

TEST_F(EffectTemplatesTest, BurstDropletsFlyOutwardsInTheLiquidsColour) {
  Object* o = Make("DestroyedParticles", {2, 1, -0.75f});
  auto* burst = o->GetComponent<DropletBurst>();
  burst->Play(&color);
  burst->Play(&color);  // once only
  // Taken after both calls: had the second thrown droplets too, or had the start added more later,
  // the children would not match this count.
  size_t n = burst->dropletCount();
  ASSERT_EQ(o->children().size(), n);
  host.Frames(6);
  float spread = 0;
  for (Object* d : o->children()) {
    // Local positions measure the distance from the burst's own centre, so its place at (2, 1)
    // does not count towards the spread.
    spread += d->transform.localPosition().xy().Length();
    auto* r = d->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(r->drawnMaterial()->GetColor(engine::Material::IdOf("_Color")), color.LiquidColor);
  }
  EXPECT_GT(spread / static_cast<float>(n), 0.1f);
  EXPECT_LT(o->alpha, 1) << "fading";
}

TEST_F(EffectTemplatesTest, EmptyLabelIsNotInTheDrawingList) {
  Object* o = host.Create("label");
  auto* label = o->AddComponent<BottleLabel>();
  // Switched off first so that the baseline count leaves the label out; setting a text then has to
  // bring it in.
  label->SetEnabled(false);
  auto& world = host.engine().Service<engine::RenderWorld>();
  size_t before = world.drawableCount();
  label->SetText("3");
  EXPECT_EQ(world.drawableCount(), before + 1);
  label->SetText("");
  EXPECT_EQ(world.drawableCount(), before);
}

}  // namespace
}  // namespace pourfall
