#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "../board/CollectionFixture.h"
#include "../ui/LevelSceneFixture.h"

namespace pourfall {
namespace {

using Tiles = std::vector<engine::Ref<NormalTile>>;

constexpr int kRed = 0, kBlue = 1;

// Two moves that overlap: the second tap comes as soon as the first pour has
// landed, so the first move ends while the second, the last, still pours.
class OverlappingMovesTest : public testing::CollectionFixture {
 protected:
  // The tests rely on the handles keeping the order of this list: t[0] is a red bottle and t[2] a
  // blue one.
  Tiles StartTwoPairs(uint32_t moves) {
    // Two pairs far apart, none of them filling up.
    return StartBoard({{0, 0, kRed, 0.3f}, {1, 0, kRed, 0.3f}, {4, 0, kBlue, 0.3f}, {5, 0, kBlue, 0.3f}}, moves);
  }
  void PlayOverlappingMoves(const Tiles& t) {
    handler->HandleTileClicked(t[0].get());
    // The second tap has to wait until input is unlocked again, which happens before the first
    // move has finished. A failed assertion leaves only this helper, not the test that called it.
    ASSERT_TRUE(RunUntil([&] { return Manager().InteractionsState == Enums::InteractionState::Unlocked; }));
    handler->HandleTileClicked(t[2].get());
  }
  // Declared before the subscriptions, so the counters outlive the handlers that write to them.
  int won = 0, lost = 0;
  engine::Subscription wins = GameManager::OnGameWon.Subscribe([this] { ++won; });
  engine::Subscription losses = GameManager::OnGameLost.Subscribe([this] { ++lost; });
};

struct LastMoveCase {
  const char* name;
  bool spreadOff;
  bool lastMoveMeetsGoals;
};
void PrintTo(const LastMoveCase& c, std::ostream* os) { *os << c.name; }

// The base is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class LastMoveTest : public OverlappingMovesTest, public ::testing::WithParamInterface<LastMoveCase> {};

TEST_P(LastMoveTest, RunningOutOfMovesWaitsForTheLastMoveToResolve) {
  assets.config.DisableLiquidSpread = GetParam().spreadOff;
  Tiles t = StartTwoPairs(2);
  PlayOverlappingMoves(t);
  // Both taps have been paid for, 2 - 2 = 0, so from here only the pour in flight keeps the level
  // from being lost.
  ASSERT_EQ(Manager().RemainingMoves(), 0u);

  ASSERT_TRUE(RunUntil([&] { return finished == 1; }));
  EXPECT_EQ(lost, 0) << "the first move's end decides nothing while the last one pours";
  EXPECT_EQ(Manager().failScreenInstance(), nullptr);
  EXPECT_EQ(Manager().State, Enums::GameState::Playing);
  // Set between the two endings, so the first one is decided with no moves left and open goals,
  // and only the second can see them met.
  canvas->complete = GetParam().lastMoveMeetsGoals;

  ASSERT_TRUE(RunUntil([&] { return finished == 2; }));
  // Exactly one of the two counters reaches 1 in every case.
  EXPECT_EQ(won, GetParam().lastMoveMeetsGoals ? 1 : 0);
  EXPECT_EQ(lost, GetParam().lastMoveMeetsGoals ? 0 : 1) << "out of moves once nothing is in flight";
}

INSTANTIATE_TEST_SUITE_P(
    Moves, LastMoveTest,
    ::testing::Values(LastMoveCase{"SpreadGoalsMet", false, true}, LastMoveCase{"SpreadGoalsOpen", false, false},
                      LastMoveCase{"NoSpreadGoalsMet", true, true}, LastMoveCase{"NoSpreadGoalsOpen", true, false}),
    [](const ::testing::TestParamInfo<LastMoveCase>& info) { return std::string(info.param.name); });

TEST_F(OverlappingMovesTest, GoalsMetWhileAnotherMoveIsInFlightWinAtOnce) {
  // Three moves leave one after both taps, so the win cannot come from running out. Met goals,
  // unlike spent moves, do not wait for the other pour.
  Tiles t = StartTwoPairs(3);
  PlayOverlappingMoves(t);
  canvas->complete = true;
  ASSERT_TRUE(RunUntil([&] { return finished == 1; }));
  EXPECT_EQ(won, 1) << "the first move's end wins, though the second still pours";
}

// The move's last collections count for the goals at the end of their
// animation, which may come after its gravity pass: the decision waits for them.
struct CountedCase {
  const char* name;
  bool spreadOff;
  float travel;
};
void PrintTo(const CountedCase& c, std::ostream* os) { *os << c.name; }

class CountedCollectionsTest : public testing::LevelSceneFixture, public ::testing::WithParamInterface<CountedCase> {};

TEST_P(CountedCollectionsTest, AMoveMeetingTheGoalsWinsOnceItsCollectionsAreCounted) {
  assets.config.DisableLiquidSpread = GetParam().spreadOff;
  assets.config.LiquidTravelDuration = GetParam().travel;
  assets.config.TilesFallSpeed = 0;
  assets.config.TilesBetweenFallsDelay = 0;
  assets.config.RefillDisabled = true;
  level().RequiredAnyColor = 1;
  GameManager& m = StartLevel();
  // Red, red, then green and blue by turns with a green pair at the end: a move is left after.
  const int colours[] = {0, 0, 1, 2, 1, 2, 2};
  for (size_t i = 0; i < 7; ++i) Bottle(color(colours[i]), i)->SetFillPercentage(0.3f);

  NormalTile::OnClicked.Raise(m.Formation->NormalTiles().front());
  host.Seconds(3);
  EXPECT_EQ(canvas().TotalGoalsRemaining(), 0);
  EXPECT_EQ(m.State, Enums::GameState::Won);
}

INSTANTIATE_TEST_SUITE_P(Moves, CountedCollectionsTest,
                         ::testing::Values(CountedCase{"NoSpreadShortTravel", true, 0.05f},
                                           CountedCase{"NoSpreadLongTravel", true, 1},
                                           CountedCase{"SpreadShortTravel", false, 0.05f}),
                         [](const ::testing::TestParamInfo<CountedCase>& info) {
                           return std::string(info.param.name);
                         });

class FirstFrameTest : public testing::LevelSceneFixture {};

TEST_F(FirstFrameTest, ATapInTheLevelsFirstFrameIsDecidedWithTheGoalsBuilt) {
  // Changed before the load, because the goals are built from the level.
  level().RequiredAnyColor = 5;
  // No frame is run after the load, so the press below falls into the level's first one.
  host.engine().LoadSceneNow("TestLevel");
  GameManager& m = *GameManager::Instance;
  // The end bottle with no partner: the tap decides at once, spending nothing.
  NormalTile* tapped = Bottle(color(0), 0);
  // A neighbour of another colour, which leaves the tapped bottle without a partner.
  Bottle(color(1), 1);
  int failedTaps = 0;
  auto sub = CollectionHandler::OnCollectionFailed.Subscribe([&] { ++failedTaps; });
  engine::Vec3 at = tapped->transform().position();
  host.PressAt({at.x, at.y});
  EXPECT_EQ(failedTaps, 1) << "the press is heard in that first frame";
  // The total of five shows that the goals were in place for that first frame, so the decision had
  // open goals to find.
  EXPECT_EQ(canvas().TotalGoals(), 5);
  EXPECT_EQ(m.State, Enums::GameState::Playing) << "five bottles to collect, none collected";
}

}  // namespace
}  // namespace pourfall
