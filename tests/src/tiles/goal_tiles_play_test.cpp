/*
 * Checks that layered tiles and glasses count in the greedy bot's choice and show their progress
 * in the state dump, on the scene's row of seven bottles with goal tiles above it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TileSceneFixture.h"
#include "app/AutoPlayer.h"
#include "app/StateDump.h"

namespace pourfall {
namespace {

using GoalTilesPlayTest = testing::TileSceneFixture;

// Two reds under a box against three blues in the open: knocking a layer off
// is worth more than one more bottle.
TEST_F(GoalTilesPlayTest, TheGreedyBotPoursWhereItHitsALayeredTile) {
  Place("Box", TileKindId::BoxTile, -2, 1);
  StartLevel();
  // Indices 0 and 1 are x = -3 and -2, so the second red is right under the box at (-2, 1). The
  // blues fill x = 0 to 2, and colour 1 on both sides keeps the groups apart.
  const int colours[] = {0, 0, 1, 2, 2, 2, 1};  // x = -3..3
  for (size_t i = 0; i < 7; ++i) Bottle(color(colours[i]), i);
  AutoPlayer bot(AutoPlayStrategy::Greedy, 1);
  auto* chosen = dynamic_cast<NormalTile*>(bot.Choose(host.engine()));
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->Data, color(0));
}

TEST_F(GoalTilesPlayTest, TheDumpShowsLayersLeftAndAGlasssFill) {
  Place("Box", TileKindId::BoxTile, -2, 1, {{"startingHealth", 2}});
  Place("Glass", TileKindId::GlassTile, 2, 1, {{"capacity", 4}});
  StartLevel();
  // One hit each: the box goes from 2 layers to 1, and the glass gets 1 of 4 portions, a fill of
  // 0.25.
  First<GlassTile>()->TakeDamage();
  First<BoxTile>()->TakeDamage();
  nlohmann::json dump = DumpState(0);
  int seen = 0;
  for (const auto& t : dump["tiles"]) {
    if (t["class"] == "BoxTile") {
      EXPECT_EQ(t["layersLeft"], 1);
      ++seen;
    }
    if (t["class"] == "GlassTile") {
      EXPECT_FLOAT_EQ(t["glassFill"].get<float>(), 0.25f);
      EXPECT_EQ(t["capacity"], 4);
      ++seen;
    }
  }
  EXPECT_EQ(seen, 2);
}

}  // namespace
}  // namespace pourfall
