/*
 * Turns one pair's figures into a JSON object, rounding the fractions to fixed places and writing
 * a figure with no values behind it as null.
 */
#include "StatsJson.h"

#include <cmath>

namespace pourfall::sim {

using nlohmann::json;

double Round(double v, int places) {
  // Scales, rounds half away from zero and scales back: 0.66667 at 4 places goes 6666.7, 6667,
  // 0.6667.
  const double scale = std::pow(10.0, places);
  return std::round(v * scale) / scale;
}

json Optional(const std::optional<double>& v, int places) { return v ? json(Round(*v, places)) : json(nullptr); }

json StatsJson(const LevelStats& s) {
  // Each item is a pair led by a string, which makes the library build an object and not an array.
  return {{"level", s.levelId},
          {"position", s.position},
          {"strategy", s.strategy},
          {"attempts", s.attempts},
          {"won", s.won},
          {"win_rate", Round(s.winRate, 4)},
          {"win_rate_95_low", Round(s.winRate95.low, 4)},
          {"win_rate_95_high", Round(s.winRate95.high, 4)},
          {"moves_left_on_wins_median", Optional(s.movesLeftMedian, 2)},
          {"moves_left_on_wins_best_5_percent", Optional(s.movesLeftBest5, 2)},
          {"goals_open_on_losses_mean", Optional(s.goalsOpenMean, 3)},
          {"goals_open_on_losses_median", Optional(s.goalsOpenMedian, 2)},
          {"moves_used_mean", Round(s.movesUsedMean, 3)},
          {"currency_earned_mean", Round(s.currencyEarnedMean, 3)},
          {"stuck", s.stuck},
          {"attempts_with_holes", s.withHoles},
          {"holes", s.holes}};
}

}  // namespace pourfall::sim
