#include <gtest/gtest.h>

#include "../tiles/GoalTileFixture.h"
#include "app/AutoPlayer.h"

namespace pourfall {
namespace {

// One move, one blue bottle to collect: greedy pours the larger red cluster and
// loses; the lookahead sees the win on its copy of the game and takes it.
class LookaheadTest : public testing::GoalTileFixture {
 protected:
  Enums::GameState Play(AutoPlayStrategy strategy) {
    level().Moves = 1;
    level().RequiredColors = {{1, {false, blue()}}};
    level().FormationPrefab.tiles.clear();
    for (float x : {-3.f, -2.f, -1.f, 0.f}) Bottle(x, 0, red());
    Bottle(2, 0, blue());
    Bottle(3, 0, blue());
    Start();
    for (NormalTile* b : board().NormalTiles()) b->SetFillPercentage(0.3f);
    AutoPlayer bot(strategy, 1);
    GameManager* m = GameManager::Instance;
    for (int frame = 0; frame < 600 && m->State == Enums::GameState::Playing && !m->failScreenInstance(); ++frame) {
      bot.BeforeFrame(host.engine());
      host.Frames(1);
    }
    return m->State;
  }
};

TEST_F(LookaheadTest, WinsWhereGreedysBiggerPourLoses) {
  EXPECT_NE(Play(AutoPlayStrategy::Greedy), Enums::GameState::Won);
  EXPECT_EQ(Play(AutoPlayStrategy::Lookahead), Enums::GameState::Won);
}

}  // namespace
}  // namespace pourfall
