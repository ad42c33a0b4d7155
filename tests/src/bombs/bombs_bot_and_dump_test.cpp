#include <gtest/gtest.h>

#include "BombFixture.h"
#include "app/AutoPlayer.h"
#include "app/StateDump.h"
#include "bombs/HelicopterBomb.h"

namespace pourfall::testing {
namespace {

using BombsBotAndDump = BombFixture;

// Four lone bottles around a helicopter: the greedy bot counts the four it
// hits on take-off and the one it lands on, more than any pour here, and
// passes it by once it is spent.
TEST_F(BombsBotAndDump, GreedyTapsAHelicopterByItsReachButNotASpentOne) {
  StartBoard({{"HelicopterBomb", 0, 0},
              {"NormalTile", 0, 1},
              {"NormalTile", 0, -1},
              {"NormalTile", -1, 0},
              {"NormalTile", 1, 0}});
  auto* heli = At<HelicopterBomb>(0, 0);
  AutoPlayer bot(AutoPlayStrategy::Greedy, 1);
  EXPECT_EQ(bot.Choose(host.engine()), heli);

  StartBoard({{"HelicopterBomb", 0, 0}});
  heli = At<HelicopterBomb>(0, 0);
  heli->TakeDamage();  // nothing to fly to
  EXPECT_EQ(heli->TilesInReach(Board()), 0);
}

// Where bottles take no tap (chains are drawn), a bomb's tap is still free:
// the bot sets it off before it draws.
TEST_F(BombsBotAndDump, InALevelPlayedByDrawingChainsTheBotSetsOffABomb) {
  for (AutoPlayStrategy strategy : {AutoPlayStrategy::Random, AutoPlayStrategy::Greedy}) {
    exploded.clear();
    GameManager& m = StartBoard({{"TNTBomb", 0, 0}, {"NormalTile", 1, 0}, {"NormalTile", 2, 0}});
    m.TapsEnabled = false;  // as the drag-to-connect mode sets it
    AutoPlayer bot(strategy, 1);
    ASSERT_TRUE(bot.BeforeFrame(host.engine()));
    host.Frames(1);
    EXPECT_EQ(exploded.size(), 1u);
    EXPECT_EQ(m.RemainingMoves(), 5u);
  }
}

TEST_F(BombsBotAndDump, TheDumpNamesTheNewBombsAndWhatAHelicopterCarries) {
  StartBoard({{"HelicopterTNTBomb", 0, 0}, {"HelicopterBomb", 2, 0}, {"DiscoBomb", 4, 0}});
  nlohmann::json dump = DumpState(0);
  ASSERT_EQ(dump["bombs"].size(), 3u) << dump["bombs"].dump();
  EXPECT_EQ(dump["bombs"][0]["kind"], "helicopter");
  EXPECT_EQ(dump["bombs"][0]["carries"], "TNTBomb");
  EXPECT_EQ(dump["bombs"][0]["spent"], false);
  EXPECT_EQ(dump["bombs"][1]["carries"], nullptr);
  EXPECT_EQ(dump["bombs"][2]["kind"], "disco");
}

}  // namespace
}  // namespace pourfall::testing
