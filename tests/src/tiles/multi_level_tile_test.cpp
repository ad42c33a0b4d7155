/*
 * Checks how layered tiles lose their layers and when they count as collected. Most tests place a
 * tile, start the level, then hit it directly or by collecting a bottle beside it, and compare the
 * layers left, the pay and the counts kept from two static events. A hit takes its layer at once,
 * but the tile goes, and is counted, only when the frame ends, so a test must step the host before
 * looking for that. The last test runs a bare layer to set its spawn delays against its lifetime.
 */
#include <gtest/gtest.h>

#include "TileSceneFixture.h"
#include "app/CurrencyRewardsManager.h"
#include "engine/core/Ref.h"
#include "tiles/TileLevel.h"

namespace pourfall {
namespace {

class MultiLevelTileTest : public testing::TileSceneFixture {
 protected:
  void SetUp() override {
    TileSceneFixture::SetUp();
    subscriptions.push_back(MultiLevelTile::OnLevelCompleted.Subscribe([this](MultiLevelTile*) { ++layersOff; }));
    subscriptions.push_back(MultiLevelTile::OnCollected.Subscribe([this](MultiLevelTile*) { ++collected; }));
  }
  uint32_t Earned() { return CurrencyRewardsManager::Instance->CurrencyEarnedThisLevel(); }
  int layersOff = 0, collected = 0;
  // The events are static and the handlers capture this, so the subscriptions are kept with the
  // fixture instead of being dropped at the end of SetUp.
  std::vector<engine::Subscription> subscriptions;
};

TEST_F(MultiLevelTileTest, StartingHealthKeepsTheInnerLayersAndEachHitPays) {
  Place("Box", TileKindId::BoxTile, 0, 1, {{"layers", 3}, {"startingHealth", 2}});
  level().RequiredBoxes = 1;
  StartLevel();
  // A Ref instead of a raw pointer, because the test asks after the tile once it has been
  // destroyed.
  engine::Ref<BoxTile> box(First<BoxTile>());
  ASSERT_TRUE(box);
  ASSERT_EQ(box->layersLeft(), 2u);
  // Layer names count from 0: with 2 left the current one is Layer1, and the first hit brings up
  // Layer0.
  EXPECT_EQ(box->currentLevel()->object().name, "Layer1");

  box->TakeDamage();
  EXPECT_EQ(box->currentLevel()->object().name, "Layer0");
  box->TakeDamage();
  box->TakeDamage();  // nothing left: waits for the end of the frame
  EXPECT_EQ(layersOff, 2);
  // Three calls met two layers, so the third adds neither an event nor pay.
  EXPECT_EQ(Earned(), 2 * GameManager::Instance->Config().CurrencyForLevelTile);
  EXPECT_EQ(collected, 0);  // counted when its object goes
  host.Frames(1);
  EXPECT_FALSE(box);
  EXPECT_EQ(collected, 1);
  EXPECT_EQ(Remaining(0), 0u);
}

TEST_F(MultiLevelTileTest, ATileAuthoredWithNoHealthStillHasALayerToLose) {
  StartLevel();
  // Set before creation, as an authoring slip would.
  engine::Template noHealth{"NoHealthBrick", [](engine::Object& root) {
                              engine::Templates::Find("Brick")->build(root);
                              root.GetComponent<BrickTile>()->startingHealth = 0;
                            }};
  auto* slip = host.engine().Instantiate(noHealth, {7, 5, 0}, 0, nullptr)->GetComponent<BrickTile>();
  // Zero health is raised to one layer, so a single hit is enough to collect the brick.
  EXPECT_EQ(slip->layersLeft(), 1u);
  slip->TakeDamage();
  host.Frames(1);
  EXPECT_EQ(collected, 1);
}

TEST_F(MultiLevelTileTest, AOneLayerGiftHitFromBothSidesInOnePourGoesOnce) {
  Place("Gift", TileKindId::GiftTile, 0, 1);
  PlaceBottle(-1, 1);
  PlaceBottle(1, 1);
  level().RequiredGifts = 1;
  StartLevel();
  ASSERT_EQ(First<GiftTile>()->layersLeft(), 1u);
  CollectWithFill(BottleAt(-1, 1), 0);
  // No frame passes between the two, so this hit reaches a gift that has already lost its only
  // layer and is waiting to go.
  CollectWithFill(BottleAt(1, 1), 0);
  EXPECT_EQ(layersOff, 1);
  host.Frames(1);
  EXPECT_EQ(First<GiftTile>(), nullptr);
  EXPECT_EQ(collected, 1);
  EXPECT_EQ(Remaining(0), 0u);
}

TEST_F(MultiLevelTileTest, APouredOutBottleBesideAJarTakesALayerButFeedsNoGlass) {
  Place("Jar", TileKindId::JarTile, -1, 1);
  Place("Glass", TileKindId::GlassTile, 1, 1);
  PlaceBottle(0, 1);  // between the two
  StartLevel();
  JarTile* jar = First<JarTile>();
  ASSERT_EQ(jar->layersLeft(), 2u);
  CollectWithFill(BottleAt(0, 1), 0);
  EXPECT_EQ(jar->layersLeft(), 1u);
  EXPECT_FLOAT_EQ(First<GlassTile>()->desiredFillAmount(), 0);
}

TEST_F(MultiLevelTileTest, ARemovedLayerLeavesTheTileAndBreaksOnItsOwn) {
  Place("Safe", TileKindId::SafeTile, 0, 1);
  StartLevel();
  SafeTile* safe = First<SafeTile>();
  // Taken before the hit, since currentLevel moves on to the next layer afterwards.
  engine::Ref<TileLevel> outer(safe->currentLevel());
  safe->TakeDamage();
  ASSERT_TRUE(outer);
  EXPECT_EQ(outer->object().parent(), nullptr);
  EXPECT_EQ(outer->object().transform.position().xy(), safe->transform().position().xy());
  host.Seconds(outer->selfDestroyAfter + 0.1);
  EXPECT_FALSE(outer);
  EXPECT_EQ(safe->layersLeft(), 2u);
}

TEST_F(MultiLevelTileTest, TheWardrobeShowsItsContent) {
  // Two cells high, so its centre lies between rows 1 and 2.
  Place("Wardrobe", TileKindId::WardrobeTile, 0, 1.5f, {{"content", "WardrobeHat"}}, 1, 2);
  StartLevel();
  WardrobeTile* wardrobe = First<WardrobeTile>();
  ASSERT_NE(wardrobe, nullptr);
  int hats = 0, placeholders = 0;
  for (engine::Object* child : wardrobe->object().children()) {
    hats += child->name == "WardrobeHat";
    // Destruction is deferred, so a replaced placeholder can still be listed as a child; one
    // already asked to go is not counted.
    placeholders += child->name == "ContentPoint" && !child->destroyRequested();
  }
  EXPECT_EQ(hats, 2);
  EXPECT_EQ(placeholders, 0);
}

// A layer that is no tile's: its spawns and lifetime alone.
class TileLevelSpawnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Templates::Register({"TestSpawned", [this](engine::Object&) { ++spawned; }});
  }
  // The registry is global and the template captures this, so it must not outlast the test.
  void TearDown() override { engine::Templates::Clear(); }
  int spawned = 0;
  engine::testing::TestHost host;
};

TEST_F(TileLevelSpawnTest, ASpawnLaterThanTheLayersEndNeverHappens) {
  for (float delay : {1.0f, 5.0f}) {
    spawned = 0;
    engine::Object* tile = host.engine().CreateObject("tile");
    engine::Object* layer = host.engine().CreateObject("layer", tile);
    auto* level = layer->AddComponent<TileLevel>();
    level->spawn = true;
    level->toSpawn.push_back({"TestSpawned", {}, delay});
    level->selfDestroyAfter = 3;
    level->DestroySequence();
    // Six seconds is past both delays: the spawn due at 1 s happens, while the one due at 5 s
    // falls after the layer's end at 3 s and is dropped, not merely late.
    host.Seconds(6);
    EXPECT_EQ(spawned, delay < 3 ? 1 : 0) << "delay " << delay;
    host.engine().Destroy(tile);
    host.Frames(1);
  }
}

}  // namespace
}  // namespace pourfall
