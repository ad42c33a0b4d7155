#include <gtest/gtest.h>

#include <cmath>

#include "TileSceneFixture.h"
#include "app/CurrencyRewardsManager.h"
#include "engine/core/Ref.h"

namespace pourfall {
namespace {

class GlassTileTest : public testing::TileSceneFixture {
 protected:
  void SetUp() override {
    TileSceneFixture::SetUp();
    subscriptions.push_back(GlassTile::OnAddedTo.Subscribe([this] { ++added; }));
    subscriptions.push_back(GlassTile::OnCollected.Subscribe([this](GlassTile*) { ++collected; }));
  }
  int added = 0, collected = 0;
  std::vector<engine::Subscription> subscriptions;
};

struct CapacityCase {
  int capacity;
  int hits;
  bool full;
};

class GlassCapacityTest : public GlassTileTest, public ::testing::WithParamInterface<CapacityCase> {};

// Bomb hits are plain TakeDamage calls; each is one portion.
TEST_P(GlassCapacityTest, FillsAfterCapacityPortionsInSinglePrecision) {
  const CapacityCase c = GetParam();
  Place("Glass", TileKindId::GlassTile, 0, 1, {{"capacity", c.capacity}});
  level().RequiredBigGlasses = 1;
  StartLevel();
  engine::Ref<GlassTile> glass(First<GlassTile>());
  ASSERT_TRUE(glass);
  EXPECT_EQ(glass->capacity, c.capacity);
  for (int i = 0; i < c.hits; ++i) glass->TakeDamage();

  EXPECT_EQ(added, c.hits);
  EXPECT_EQ(collected, c.full ? 1 : 0);
  EXPECT_EQ(glass->isDead(), c.full);
  // Collected: off the board at once, counted and paid; left on it otherwise.
  EXPECT_EQ(First<GlassTile>() == nullptr, c.full);
  EXPECT_EQ(Remaining(0), c.full ? 0u : 1u);
  EXPECT_EQ(CurrencyRewardsManager::Instance->CurrencyEarnedThisLevel(),
            c.full ? GameManager::Instance->Config().CurrencyForBringToBottomTile : 0u);
  host.Frames(1);
  // The behaviour goes at the end of the frame; the object stays for its animation.
  EXPECT_EQ(glass.get() == nullptr, c.full);
}

INSTANTIATE_TEST_SUITE_P(Portions, GlassCapacityTest,
                         ::testing::Values(CapacityCase{8, 7, false}, CapacityCase{8, 8, true},
                                           CapacityCase{12, 11, false}, CapacityCase{12, 12, true}),
                         [](const auto& info) {
                           return "Capacity" + std::to_string(info.param.capacity) + "Hits" +
                                  std::to_string(info.param.hits);
                         });

TEST(GlassPortions, TwelveTwelfthsInFloatFallShortOfOne) {
  // What the tolerance is there for.
  float sum = 0;
  for (int i = 0; i < 12; ++i) sum += 1.0f / 12.0f;
  EXPECT_LT(sum, 1.0f);
  EXPECT_GE(sum + GlassTile::kFullTolerance, 1.0f);
}

TEST_F(GlassTileTest, OnlyFullBottlesBesideItFeedIt) {
  Place("Glass", TileKindId::GlassTile, 0, 1);
  PlaceBottle(-1, 1);
  PlaceBottle(1, 1);
  PlaceBottle(2, 2);  // diagonal, never a neighbour
  StartLevel();
  GlassTile* glass = First<GlassTile>();
  ASSERT_NE(glass, nullptr);

  CollectWithFill(BottleAt(0, 0), 0);  // poured out beneath it
  CollectWithFill(BottleAt(2, 2), 1);
  EXPECT_EQ(added, 0);
  EXPECT_FLOAT_EQ(glass->desiredFillAmount(), 0);

  // Two full bottles in one frame: two portions, the drop from the last.
  CollectWithFill(BottleAt(-1, 1), 1);
  CollectWithFill(BottleAt(1, 1), 0.97f);
  EXPECT_EQ(added, 2);
  EXPECT_FLOAT_EQ(glass->desiredFillAmount(), 2.0f / GlassTile::kDefaultCapacity);
  EXPECT_FLOAT_EQ(glass->lastNeighbourPos().x, 1);
  // A bomb's hit is one more portion, like a full neighbour.
  glass->TakeDamage();
  EXPECT_EQ(added, 3);
  EXPECT_FLOAT_EQ(glass->desiredFillAmount(), 3.0f / GlassTile::kDefaultCapacity);

  // The drawn liquid catches up, in the glass's own water whatever fed it.
  host.Seconds(1);
  EXPECT_NEAR(glass->liquid()->fillAmount(), 0.375f, 0.01f);
  EXPECT_EQ(glass->liquidColor, &GlassTile::GlassWater());
}

TEST_F(GlassTileTest, ABigGlassLeavesSlotsOnItsCellsForTheNextFall) {
  Place("BigGlass", TileKindId::GlassTile, 0.5f, 1.5f, nlohmann::json::object(), 2, 2);
  StartLevel();
  GlassTile* glass = First<GlassTile>();
  ASSERT_NE(glass, nullptr);
  ASSERT_EQ(glass->capacity, 12);
  const size_t slotsBefore = GameManager::Instance->Formation->Slots().size();
  for (int i = 0; i < 12; ++i) glass->TakeDamage();
  host.Frames(1);

  std::vector<FormationSlot*> empty = GameManager::Instance->Formation->EmptySlots();
  EXPECT_EQ(GameManager::Instance->Formation->Slots().size(), slotsBefore + 4);
  std::vector<engine::Vec2> cells;
  for (FormationSlot* s : empty) cells.push_back(s->transform().position().xy());
  for (engine::Vec2 want : {engine::Vec2{0, 1}, engine::Vec2{1, 1}, engine::Vec2{0, 2}, engine::Vec2{1, 2}}) {
    EXPECT_NE(std::find(cells.begin(), cells.end(), want), cells.end()) << want.x << ", " << want.y;
  }
  GameManager::Instance->Formation->BringDownTiles();
  EXPECT_TRUE(GameManager::Instance->Formation->EmptySlots().empty());
}

}  // namespace
}  // namespace pourfall
