/*
 * Boils a sorted list of attempts down to one record of figures for each level and strategy, and
 * those records down to run totals. SummariseAll cuts the list into stretches of the same pair and
 * hands each to Summarise, which splits it into wins and losses and takes medians, means and the
 * Wilson interval from them. A median, mean or rank with no values behind it is nullopt, not zero.
 */
#include "Statistics.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace pourfall::sim {

Interval WilsonInterval(int64_t successes, int64_t trials) {
  // With no trials nothing is known, so the interval is the whole 0 to 1; 0 wins of 10 gives about
  // 0 to 0.28.
  if (trials <= 0) return {0, 1};
  constexpr double z = 1.959963984540054;  // two-sided 95 %
  const double n = static_cast<double>(trials);
  const double p = static_cast<double>(successes) / n;
  const double denominator = 1 + z * z / n;
  const double centre = (p + z * z / (2 * n)) / denominator;
  const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / denominator;
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

std::optional<double> NearestRank(std::vector<double> values, double q) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const double rank = std::ceil(q * static_cast<double>(values.size()));
  // The rank counts from 1 and the index from 0: ten values at 0.95 give 9.5, rank 10, index 9.
  // Fraction 0 gives rank 0, held to the first value.
  const size_t index = rank < 1 ? 0 : std::min(values.size(), static_cast<size_t>(rank)) - 1;
  return values[index];
}

namespace {

std::optional<double> Median(std::vector<double> values) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  // An even count has no middle value: 1, 2, 3, 10 gives 2.5.
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::optional<double> Mean(const std::vector<double>& values) {
  if (values.empty()) return std::nullopt;
  return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

}  // namespace

LevelStats Summarise(std::span<const Attempt> attempts) {
  LevelStats s;
  if (attempts.empty()) return s;
  s.levelId = attempts.front().levelId;
  s.position = attempts.front().position;
  s.strategy = attempts.front().strategy;
  s.attempts = static_cast<int64_t>(attempts.size());
  std::vector<double> movesLeftOnWins, goalsOpenOnLosses;
  double movesUsed = 0, currency = 0;
  for (const Attempt& a : attempts) {
    if (a.won) {
      ++s.won;
      movesLeftOnWins.push_back(a.movesLeft);
    } else {
      goalsOpenOnLosses.push_back(static_cast<double>(a.goalsOpen));
    }
    s.stuck += a.stuck;
    // Adds one for an attempt that has holes, while the next line adds the holes themselves.
    s.withHoles += a.holes > 0;
    s.holes += a.holes;
    movesUsed += a.movesUsed;
    currency += static_cast<double>(a.currencyEarned);
  }
  s.winRate = static_cast<double>(s.won) / static_cast<double>(s.attempts);
  s.winRate95 = WilsonInterval(s.won, s.attempts);
  s.movesLeftMedian = Median(movesLeftOnWins);
  s.movesLeftBest5 = NearestRank(movesLeftOnWins, 0.95);
  s.goalsOpenMean = Mean(goalsOpenOnLosses);
  s.goalsOpenMedian = Median(goalsOpenOnLosses);
  s.movesUsedMean = movesUsed / static_cast<double>(s.attempts);
  s.currencyEarnedMean = currency / static_cast<double>(s.attempts);
  return s;
}

std::vector<LevelStats> SummariseAll(const std::vector<Attempt>& sorted) {
  std::vector<LevelStats> all;
  for (size_t begin = 0; begin < sorted.size();) {
    // Only neighbours are joined, so an unsorted list would give one pair several records.
    size_t end = begin;
    while (end < sorted.size() && sorted[end].levelId == sorted[begin].levelId &&
           sorted[end].strategy == sorted[begin].strategy)
      ++end;
    all.push_back(Summarise(std::span(sorted).subspan(begin, end - begin)));
    begin = end;
  }
  return all;
}

Faults FaultsOf(const std::vector<LevelStats>& stats) {
  Faults f;
  for (const LevelStats& s : stats) {
    f.stuck += s.stuck;
    f.withHoles += s.withHoles;
    f.holes += s.holes;
  }
  return f;
}

}  // namespace pourfall::sim
