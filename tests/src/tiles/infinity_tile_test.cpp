#include <gtest/gtest.h>

#include "GoalTileFixture.h"
#include "tiles/InfinityTile.h"

namespace pourfall {
namespace {

using InfinityTileTest = testing::GoalTileFixture;

// Three bottles poured away around a birdhouse in one move: three birds,
// three payments, three flights and vibrations, and the house stays.
TEST_F(InfinityTileTest, ThreeBottlesCollectedAroundABirdhouseCountThreeAndItStays) {
  Place("Birdhouse", 0, 0);
  for (auto [x, y] : {std::pair{-1.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}}) Bottle(x, y, red());
  Bottle(0, 2, red());  // the tapped bottle, which takes their liquid and is not beside the house
  Bottle(2, 0, green());
  Bottle(3, 0, green());  // a move left afterwards, so the level goes on
  level().RequiredBirdhouseBirds = 5;
  Start();
  for (NormalTile* b : board().NormalTiles()) b->SetFillPercentage(0.2f);
  auto* house = First<BirdhouseTile>();
  int hits = 0;
  auto counted = InfinityTile::OnCollected.Subscribe([&](InfinityTile* t) { hits += t == house; });
  const uint32_t before = Earned();

  NormalTile::OnClicked.Raise(BottleAt(0, 2));
  host.Seconds(2);

  EXPECT_EQ(hits, 3);
  EXPECT_EQ(Counter<BirdhouseTile>()->RemainingCount, 2u);
  // Each bottle pays its own amount and each bird one more.
  EXPECT_EQ(Earned() - before, 3u + 3u);
  EXPECT_EQ(Vibrations(engine::HapticPattern::MediumImpact), 3u);
  EXPECT_TRUE(OnBoard(house));
  EXPECT_EQ(house->transform().position().xy(), (engine::Vec2{0, 0}));
}

// Every hit counts once towards its own goal only, pays and leaves the tile
// where it was, also after its goal is met; a bomb's hit is a TakeDamage call.
struct Kind {
  const char* templateName;
  const char* effect;  // what each hit sends flying
};

class InfinityKindTest : public InfinityTileTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(InfinityKindTest, EveryHitCountsPaysAndPlaysUntilAfterTheGoalIsMet) {
  Place("Camera", -2, 0);
  Place("Birdhouse", 0, 0);
  Place("HeliumTank", 2, 0);
  Bottle(-1, 0, red());
  Bottle(1, 0, green());
  level().RequiredCameraPhotos = 2;
  level().RequiredBirdhouseBirds = 2;
  level().RequiredHeliumTanks = 2;
  Start();
  InfinityTile* hit = nullptr;
  for (InfinityTile* t : board().TilesOfKind<InfinityTile>()) {
    if (t->object().name == GetParam().templateName) hit = t;
  }
  ASSERT_NE(hit, nullptr);

  for (int i = 1; i <= 3; ++i) {
    hit->TakeDamage();
    host.Frames(1);
    EXPECT_EQ(ObjectsNamed(GetParam().effect), static_cast<size_t>(i)) << "hit " << i;
    EXPECT_EQ(Earned(), static_cast<uint32_t>(i));
  }
  for (const UIGoal* g : GameManager::Instance->GameCanvas->uiGoals()) {
    const bool own = g->GoalType == typeid(*hit);
    EXPECT_EQ(g->RemainingCount, own ? 0u : 2u) << g->GoalType.name();
  }
  EXPECT_TRUE(OnBoard(hit));
  EXPECT_EQ(Vibrations(engine::HapticPattern::MediumImpact), 3u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, InfinityKindTest,
                         ::testing::Values(Kind{"Camera", "CameraPhoto"}, Kind{"Birdhouse", "FlyingBird"},
                                           Kind{"HeliumTank", "Balloon"}),
                         [](const auto& info) { return std::string(info.param.templateName); });

// A bottle diagonal to a camera, or further away, is not its neighbour.
TEST_F(InfinityTileTest, OnlyBottlesTouchingASideCount) {
  Place("Camera", 0, 0);
  Bottle(1, 1, red());
  Bottle(2, 0, red());
  Bottle(0, -1, green());
  level().RequiredCameraPhotos = 3;
  Start();
  BottleAt(1, 1)->TakeDamage();
  BottleAt(2, 0)->TakeDamage();
  EXPECT_EQ(Counter<CameraTile>()->RemainingCount, 3u);
  BottleAt(0, -1)->TakeDamage();
  EXPECT_EQ(Counter<CameraTile>()->RemainingCount, 2u);
}

// Helium tanks count hits like cameras, so their goal keeps its authored
// amount rather than the number of tanks.
TEST_F(InfinityTileTest, AHeliumTankGoalCountsHitsNotTanks) {
  Place("HeliumTank", 0, 0);
  Bottle(1, 0, red());
  level().RequiredHeliumTanks = 4;
  Start();
  EXPECT_EQ(Counter<HeliumTankTile>()->InitialCount, 4);
}

}  // namespace
}  // namespace pourfall
