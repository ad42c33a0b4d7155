/*
 * Checks how played attempts become a level's figures, on inputs small enough to work out by hand.
 * The interval and the rank are tested alone first, then the summary, whose attempts come from one
 * helper and get their faults set afterwards. A figure with nothing to measure must come out
 * empty, while an interval over no tries is the whole range.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Statistics.h"

namespace pourfall::sim {
namespace {

TEST(SimStatistics, WilsonIntervalStaysInsideZeroToOneAndMatchesKnownValues) {
  struct Case {
    int64_t won, tries;
    double low, high;
  };
  const Case cases[] = {{0, 10, 0.0, 0.2775},
                        {10, 10, 0.7225, 1.0},
                        {50, 100, 0.4038, 0.5962},
                        {1, 200, 0.0009, 0.0277},
                        {0, 0, 0.0, 1.0}};
  for (const Case& c : cases) {
    Interval i = WilsonInterval(c.won, c.tries);
    EXPECT_NEAR(i.low, c.low, 5e-4) << c.won << "/" << c.tries;
    EXPECT_NEAR(i.high, c.high, 5e-4) << c.won << "/" << c.tries;
  }
}

TEST(SimStatistics, NearestRankTakesTheValueAtTheFraction) {
  std::vector<double> twenty;
  // Pushed from 20 down to 1, so callers need not sort. The rank is the fraction of the count,
  // rounded up: 0.95 * 20 picks the 19th smallest.
  for (int i = 20; i >= 1; --i) twenty.push_back(i);
  EXPECT_EQ(NearestRank(twenty, 0.95), 19);
  EXPECT_EQ(NearestRank(twenty, 0.5), 10);
  EXPECT_EQ(NearestRank({4}, 0.95), 4);
  EXPECT_EQ(NearestRank({}, 0.95), std::nullopt);
}

Attempt Tried(bool won, int left, int used, int64_t open, int64_t coins) {
  Attempt a;
  a.levelId = "007";
  a.position = 11;
  a.strategy = "greedy";
  a.won = won;
  a.movesLeft = left;
  a.movesUsed = used;
  a.goalsOpen = open;
  a.currencyEarned = coins;
  return a;
}

TEST(SimStatistics, SummaryTakesMovesLeftFromWinsAndGoalsOpenFromLossesAndCountsFaults) {
  std::vector<Attempt> attempts = {Tried(true, 3, 9, 0, 10), Tried(true, 5, 7, 0, 20), Tried(true, 8, 4, 0, 30),
                                   Tried(false, 0, 12, 6, 5), Tried(false, 0, 12, 2, 15)};
  attempts[1].holes = 1;
  attempts[4].stuck = true;
  attempts[4].holes = 3;
  LevelStats s = Summarise(attempts);
  EXPECT_EQ(s.attempts, 5);
  EXPECT_EQ(s.won, 3);
  EXPECT_DOUBLE_EQ(s.winRate, 0.6);
  EXPECT_EQ(s.movesLeftMedian, 5);
  // The wins left 3, 5 and 8 moves; 0.95 * 3 rounds up to the third, 8.
  EXPECT_EQ(s.movesLeftBest5, 8);
  EXPECT_EQ(s.goalsOpenMean, 4);
  // Two losses, 2 and 6, give their midpoint; a nearest rank would give 2.
  EXPECT_EQ(s.goalsOpenMedian, 4);
  EXPECT_DOUBLE_EQ(s.movesUsedMean, 44.0 / 5);
  EXPECT_DOUBLE_EQ(s.currencyEarnedMean, 16);
  EXPECT_EQ(s.stuck, 1);
  EXPECT_EQ(s.withHoles, 2);
  EXPECT_EQ(s.holes, 4);

  LevelStats allWon = Summarise(std::vector<Attempt>{Tried(true, 1, 2, 0, 0)});
  EXPECT_EQ(allWon.goalsOpenMean, std::nullopt) << "no losses: no figure, not a zero";
  LevelStats allLost = Summarise(std::vector<Attempt>{Tried(false, 0, 2, 1, 0)});
  EXPECT_EQ(allLost.movesLeftMedian, std::nullopt);
  EXPECT_EQ(allLost.movesLeftBest5, std::nullopt);
}

}  // namespace
}  // namespace pourfall::sim
