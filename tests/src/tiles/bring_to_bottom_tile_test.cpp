#include <gtest/gtest.h>

#include "GoalTileFixture.h"
#include "board/FormationSlot.h"
#include "tiles/BringToBottomTile.h"

namespace pourfall {
namespace {

// Collected eggs remove themselves with their effect: a test notes the
// collection, not the tile.
class BringToBottomTileTest : public testing::GoalTileFixture {
 protected:
  int eggsCollected = 0;
  engine::Subscription counting =
      BringToBottomTile::OnCollected.Subscribe([this](BringToBottomTile*) { ++eggsCollected; });
};

TEST_F(BringToBottomTileTest, AnEggInTheBottomRowIsCollectedOnItsFirstFrame) {
  Place("Egg", 0, 0);
  Bottle(0, 1, red());
  Bottle(1, 0, green());
  Start();
  EXPECT_EQ(eggsCollected, 1);
  EXPECT_TRUE(board().TilesOfKind<EggTile>().empty()) << "collected eggs leave the board at once";
  EXPECT_EQ(Counter<EggTile>()->RemainingCount, 0u);
  EXPECT_EQ(Earned(), 1u);
  EXPECT_EQ(Vibrations(engine::HapticPattern::HeavyImpact), 1u);
}

// An egg n cells above the bottom of a full column is collected by the
// clearance that brings it into the bottom slot, not before.
class EggHeightTest : public BringToBottomTileTest, public ::testing::WithParamInterface<int> {};

TEST_P(EggHeightTest, IsCollectedOnlyOnceItHasFallenIntoTheBottomSlot) {
  const int n = GetParam();
  for (int y = 0; y < n; ++y) Bottle(0, static_cast<float>(y), y % 2 ? red() : green());
  Place("Egg", 0, static_cast<float>(n));
  Bottle(1, 0, blue());
  Bottle(2, 0, blue());  // a move left however many are cleared, so the level goes on
  Start();
  EggTile* egg = First<EggTile>();
  ASSERT_NE(egg, nullptr);
  EXPECT_EQ(egg->bottomPosition(), (engine::Vec2{0, 0}));
  int cleared = 0, collectedAfter = -1;
  auto noted = BringToBottomTile::OnCollected.Subscribe([&](BringToBottomTile*) { collectedAfter = cleared; });

  for (cleared = 1; cleared <= n; ++cleared) Clear(BottleAt(0, 0));
  EXPECT_EQ(collectedAfter, n);
  EXPECT_EQ(Counter<EggTile>()->RemainingCount, 0u);
}

INSTANTIATE_TEST_SUITE_P(CellsUp, EggHeightTest, ::testing::Values(1, 3));

// A blast over an egg on its way down hits it for nothing; it clears the
// bottles around and beneath it, and the egg falls at the next gravity pass.
TEST_F(BringToBottomTileTest, ABlastOverAnEggOnItsWayLeavesItAndItFallsAfter) {
  for (int x = -1; x <= 1; ++x) {
    for (int y = 0; y <= 2; ++y) {
      if (x != 0 || y != 1) Bottle(static_cast<float>(x), static_cast<float>(y), x == 0 ? red() : blue());
    }
  }
  Place("Egg", 0, 1);
  Start();
  EggTile* egg = First<EggTile>();
  for (PlayerTile* t : board().AllTiles()) t->TakeDamage();  // a 3 x 3 blast, egg included
  for (int i = 0; i < 5; ++i) egg->TakeDamage();
  host.Frames(1);
  EXPECT_EQ(eggsCollected, 0);
  EXPECT_TRUE(OnBoard(egg));
  EXPECT_EQ(egg->transform().position().xy(), (engine::Vec2{0, 1}));
  EXPECT_EQ(Counter<EggTile>()->RemainingCount, 1u);

  board().BringDownTiles();
  host.Seconds(0.5);
  EXPECT_EQ(eggsCollected, 1);
  EXPECT_EQ(Counter<EggTile>()->RemainingCount, 0u);
}

// Collected with no pour running, the egg's gap is closed by a gravity pass
// 0.1 s later: the bottle above falls into its slot.
TEST_F(BringToBottomTileTest, ACollectedEggStartsAGravityPassATenthOfASecondLater) {
  Place("Egg", 0, 0);
  Bottle(0, 1, red());
  Bottle(1, 0, green());
  int passes = 0;
  auto counted = TileFormation::OnBroughtDownTiles.Subscribe([&] { ++passes; });
  Start();  // the egg is collected in this frame
  NormalTile* above = BottleAt(0, 1);
  // Six frames of 1/60 s make the tenth of a second, give or take the float.
  host.Frames(5);
  EXPECT_EQ(passes, 0);
  host.Frames(2);
  EXPECT_EQ(passes, 1);
  host.Seconds(0.5);
  EXPECT_EQ(above->transform().position().xy(), (engine::Vec2{0, 0}));
}

// A gap in the column beneath the egg at the start (a cell without a slot)
// makes the lowest tile above it the egg's bottom.
TEST_F(BringToBottomTileTest, AHoleBeneathTheEggAtTheStartMakesItsBottomTheTileAboveTheHole) {
  Bottle(0, 0, red());
  Bottle(0, 2, green());
  Place("Egg", 0, 3);
  Bottle(1, 0, blue());
  Start();
  EggTile* egg = First<EggTile>();
  EXPECT_EQ(egg->bottomPosition(), (engine::Vec2{0, 2}));

  Clear(BottleAt(0, 2));
  EXPECT_EQ(eggsCollected, 1);
  EXPECT_EQ(Counter<EggTile>()->RemainingCount, 0u);
}

// An egg made during a frame has no bottom point until it first starts: a
// blast in that frame must not take it for arrived.
TEST_F(BringToBottomTileTest, AHitBeforeItsFirstStartIsIgnored) {
  Bottle(1, 0, red());
  Start();
  // At the origin, where an unset bottom point would be.
  engine::Object* o = host.engine().Instantiate(*engine::Templates::Find("Egg"), {0, 0, 0}, 0, &board().object());
  auto* egg = o->GetComponent<EggTile>();
  board().SpawnSlot({0, 0}, egg);
  egg->TakeDamage();
  EXPECT_EQ(eggsCollected, 0);
  EXPECT_TRUE(OnBoard(egg));
}

}  // namespace
}  // namespace pourfall
