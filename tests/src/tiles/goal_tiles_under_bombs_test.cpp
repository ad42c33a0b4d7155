/*
 * Sets off real TNT and straight bombs next to cameras, eggs and multi-colour tiles and checks
 * what each takes from the blast. Tiles and goal amounts go in before Start, which loads the level
 * from them; the bomb is then damaged directly. Outcomes are read from goal counters, the egg
 * notification or the tile's own state.
 */
#include <gtest/gtest.h>

#include "GoalTileFixture.h"
#include "bombs/StraightBombTile.h"
#include "bombs/TNTBombTile.h"
#include "tiles/BringToBottomTile.h"
#include "tiles/InfinityTile.h"
#include "tiles/MultiColorTile.h"

namespace pourfall {
namespace {

// The real bombs going off beside the goal tiles.
using GoalTilesUnderBombsTest = testing::GoalTileFixture;

TEST_F(GoalTilesUnderBombsTest, ATNTBlastGivesACameraOnePhotoAndLeavesAnEggOnItsWay) {
  Place("TNTBomb", 0, 0);
  Place("Camera", -1, 0);
  Place("Egg", 1, 1);
  Bottle(1, 0, red());
  Bottle(0, 1, green());
  Bottle(3, 0, blue());
  level().RequiredCameraPhotos = 3;
  Start();
  int eggs = 0;
  auto counted = BringToBottomTile::OnCollected.Subscribe([&](BringToBottomTile*) { ++eggs; });

  First<TNTBombTile>()->TakeDamage();
  host.Frames(1);
  EXPECT_EQ(Counter<CameraTile>()->RemainingCount, 2u);
  EXPECT_TRUE(OnBoard(First<CameraTile>()));
  EXPECT_EQ(eggs, 0) << "the egg was not at its bottom";
  EXPECT_EQ(First<EggTile>()->transform().position().xy(), (engine::Vec2{1, 1}));

  // The bottle beneath it is gone: the next gravity pass brings it down.
  board().BringDownTiles();
  host.Seconds(0.5);
  EXPECT_EQ(eggs, 1);
}

// The blast covers the tile too, so green staying shows that its hit took no cube; red goes
// through the bottle popped at (0, 1).
TEST_F(GoalTilesUnderBombsTest, ABlastLeavesTheCubesButTheBottlesItPopsBesideTakeTheirs) {
  Place("MultiColor", 0, 0, nullptr,
        {{"colors", {{{"random", false}, {"forcedData", "red"}}, {{"random", false}, {"forcedData", "green"}}}}});
  Place("TNTBomb", 1, 0);
  Bottle(0, 1, red());     // in the blast, beside the tile
  Bottle(-1, 0, green());  // beside the tile, out of the blast
  Start();
  auto* tile = First<MultiColorTile>();
  First<TNTBombTile>()->TakeDamage();
  EXPECT_EQ(tile->remainingColors(), std::vector<const TileData*>{green()});
}

TEST_F(GoalTilesUnderBombsTest, AStraightBombsSideDamageGivesACameraBesideItsLineOnePhoto) {
  Place("StraightBomb", -2, 0);
  Place("Camera", 0, 1);
  for (float x : {-1.f, 0.f, 1.f, 2.f}) Bottle(x, 0, x < 1 ? red() : blue());
  level().RequiredCameraPhotos = 3;
  Start();
  auto* bomb = First<StraightBombTile>();
  // A vertical bomb would run along x = -2, two columns away from the camera.
  ASSERT_EQ(bomb->Direction(), StraightBombTile::kHorizontal);
  bomb->TakeDamage();
  host.Seconds(2);
  // The red bottle at (0, 0) is on the line and touches the camera, yet the count may drop only
  // once, 3 to 2.
  EXPECT_EQ(Counter<CameraTile>()->RemainingCount, 2u);
}

}  // namespace
}  // namespace pourfall
