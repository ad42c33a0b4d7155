#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Attempt.h"

namespace pourfall::sim {

// A proportion's 95 % Wilson score interval: sound at 0 and at every attempt
// won, where the normal approximation claims certainty.
struct Interval {
  double low = 0;
  double high = 0;
};
Interval WilsonInterval(int64_t successes, int64_t trials);

// The value at fraction q (0 to 1) of the sorted values, by nearest rank; nullopt when empty.
std::optional<double> NearestRank(std::vector<double> values, double q);

// What a level x strategy came to.
struct LevelStats {
  std::string levelId;
  int position = 0;
  std::string strategy;
  int64_t attempts = 0;
  int64_t won = 0;
  double winRate = 0;
  Interval winRate95;
  // Over the won attempts: the median, and the fewest moves left among the
  // best 5 % of them (the 95th percentile), the figure that tracks how far
  // good players get.
  std::optional<double> movesLeftMedian;
  std::optional<double> movesLeftBest5;
  // Over the lost attempts: goal units the counters still wanted.
  std::optional<double> goalsOpenMean;
  std::optional<double> goalsOpenMedian;
  double movesUsedMean = 0;       // over every attempt
  double currencyEarnedMean = 0;  // over every attempt
  int64_t stuck = 0;              // attempts that ended stuck
  int64_t withHoles = 0;          // attempts that ended with a hole left for good
  int64_t holes = 0;              // those holes, over every attempt
};

// What a whole run came to in stuck attempts and holes left.
struct Faults {
  int64_t stuck = 0;
  int64_t withHoles = 0;
  int64_t holes = 0;
};
Faults FaultsOf(const std::vector<LevelStats>& stats);

// One level x strategy's attempts (all of the same pair).
LevelStats Summarise(std::span<const Attempt> attempts);

// Every pair in `sorted` (ordered by AttemptBefore), in that order.
std::vector<LevelStats> SummariseAll(const std::vector<Attempt>& sorted);

}  // namespace pourfall::sim
