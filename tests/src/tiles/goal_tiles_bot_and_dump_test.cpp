/*
 * Checks how goal tiles look to the greedy bot and to the state dump. The bot tests lay out two
 * clusters, give their bottles equal fills, and judge the choice by the colour of the bottle
 * returned, so either bottle of a cluster will do. The dump test reads the JSON written for a
 * started board.
 */
#include <gtest/gtest.h>

#include "GoalTileFixture.h"
#include "app/AutoPlayer.h"
#include "app/StateDump.h"
#include "tiles/BringToBottomTile.h"
#include "tiles/MultiColorTile.h"

namespace pourfall {
namespace {

using GoalTilesBotTest = testing::GoalTileFixture;

// Two clusters of two bottles: the greedy bot takes the one whose bottles
// serve a goal tile, whichever tile it is.
TEST_F(GoalTilesBotTest, GreedyPrefersTheClusterThatServesAGoalTile) {
  struct Case {
    const char* tile;
    nlohmann::json params;
  };
  for (const Case& c : {Case{"Camera", nlohmann::json::object()},
                        Case{"MultiColor", {{"colors", {{{"random", false}, {"forcedData", "blue"}}}}}}}) {
    SCOPED_TRACE(c.tile);
    // Both rounds share one level, so the first round's tiles have to go before the second is laid
    // out.
    level().FormationPrefab.tiles.clear();
    Bottle(-3, 0, red());
    Bottle(-2, 0, red());
    // At x = 3 the tile touches the blue bottle at x = 2, while the nearest red one is five cells
    // away.
    Place(c.tile, 3, 0, nullptr, c.params);
    Bottle(1, 0, blue());
    Bottle(2, 0, blue());
    Start();
    for (NormalTile* b : board().NormalTiles()) b->SetFillPercentage(0.3f);
    AutoPlayer bot(AutoPlayStrategy::Greedy, 1);
    auto* chosen = dynamic_cast<NormalTile*>(bot.Choose(host.engine()));
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->Data, blue());
  }
}

// Two reds stand under the egg and three greens elsewhere, so a bot that went by cluster size
// alone would pick green. With both reds gone the egg can drop from y = 2 to y = 0.
TEST_F(GoalTilesBotTest, GreedyBringsAnEggDownBeforeALargerClusterElsewhere) {
  Place("Egg", 0, 2);
  Bottle(0, 1, red());
  Bottle(0, 0, red());
  for (float x : {2.f, 3.f, 4.f}) Bottle(x, 0, green());
  Start();
  for (NormalTile* b : board().NormalTiles()) b->SetFillPercentage(0.3f);
  AutoPlayer bot(AutoPlayStrategy::Greedy, 1);
  auto* chosen = dynamic_cast<NormalTile*>(bot.Choose(host.engine()));
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->Data, red());
}

TEST_F(GoalTilesBotTest, TheDumpShowsAnEggsBottomAndTheCubesLeft) {
  Bottle(0, 0, red());
  Place("Egg", 0, 1);
  Place("MultiColor", 1, 0, nullptr, {{"colors", {{{"random", false}, {"forcedData", "green"}}}}});
  Start();
  nlohmann::json dump = DumpState(0);
  // The checks in the loop run only for tiles it meets, so these flags catch a dump that leaves
  // one of them out.
  bool sawEgg = false, sawMulti = false;
  for (const auto& t : dump["tiles"]) {
    if (t["class"] == "EggTile") {
      sawEgg = true;
      EXPECT_EQ(t["bottom"], (nlohmann::json{0.0, 0.0}));
    }
    if (t["class"] == "MultiColorTile") {
      sawMulti = true;
      EXPECT_EQ(t["remainingColors"], (nlohmann::json{"green"}));
    }
  }
  EXPECT_TRUE(sawEgg);
  EXPECT_TRUE(sawMulti);
}

}  // namespace
}  // namespace pourfall
