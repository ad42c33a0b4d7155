#include <gtest/gtest.h>

#include "../tiles/GoalTileFixture.h"
#include "app/AutoPlayer.h"

namespace pourfall {
namespace {

class LookaheadTest : public testing::GoalTileFixture {
 protected:
  // A level of `moves` moves whose only goal is `blues` blue bottles.
  void Goal(int moves, uint32_t blues) {
    level().Moves = moves;
    level().RequiredColors = {{blues, {false, blue()}}};
    level().FormationPrefab.tiles.clear();
  }
  // Starts the level laid out so far, every bottle a third full, and lets the bot play it out.
  Enums::GameState Play(AutoPlayStrategy strategy) {
    Start();
    for (NormalTile* b : board().NormalTiles()) b->SetFillPercentage(0.3f);
    AutoPlayer bot(strategy, 1);
    GameManager* m = GameManager::Instance;
    for (int frame = 0; frame < 1200 && m->State == Enums::GameState::Playing && !m->failScreenInstance(); ++frame) {
      bot.BeforeFrame(host.engine());
      host.Frames(1);
    }
    return m->State;
  }
};

// One move, one blue bottle to collect: greedy pours the larger red cluster and
// loses; the lookahead sees the win on its copy of the game and takes it.
TEST_F(LookaheadTest, WinsWhereGreedysBiggerPourLoses) {
  for (AutoPlayStrategy strategy : {AutoPlayStrategy::Greedy, AutoPlayStrategy::Lookahead}) {
    Goal(1, 1);
    for (float x : {-3.f, -2.f, -1.f, 0.f}) Bottle(x, 0, red());
    Bottle(2, 0, blue());
    Bottle(3, 0, blue());
    const bool won = Play(strategy) == Enums::GameState::Won;
    EXPECT_EQ(won, strategy == AutoPlayStrategy::Lookahead);
  }
}

// Seven moves, one blue bottle to collect, beside a red cluster of eight
// whose every tap greedy rates above the blue pair's: with that many moves to
// go the lookahead tries only a few taps, and the blue pair's must be among
// them for the first move to win.
TEST_F(LookaheadTest, TriesEveryClustersBestTapBeforeASecondTapOfAny) {
  Goal(7, 1);
  for (float y : {0.f, 1.f}) {
    for (float x : {-3.f, -2.f, -1.f, 0.f}) Bottle(x, y, red());
  }
  Bottle(2, 0, blue());
  Bottle(3, 0, blue());
  EXPECT_EQ(Play(AutoPlayStrategy::Lookahead), Enums::GameState::Won);
  EXPECT_EQ(GameManager::Instance->RemainingMoves(), 6u);
}

// Two moves, two blue bottles:   B
//                                R R
//                                B B
// Pouring the blue pair first meets half the goal and strands the top blue.
// Only pouring the reds into the right one drops it beside the pair, which
// the last move then pours whole: the two moves must be chosen together.
TEST_F(LookaheadTest, ChoosesTheLastTwoMovesTogether) {
  Goal(2, 2);
  Bottle(0, 0, blue());
  Bottle(1, 0, blue());
  Bottle(0, 1, red());
  Bottle(1, 1, red());
  Bottle(0, 2, blue());
  EXPECT_EQ(Play(AutoPlayStrategy::Lookahead), Enums::GameState::Won);
}

}  // namespace
}  // namespace pourfall
