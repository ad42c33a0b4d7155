/*
 * Numbers a run's attempts level by level and strategy by strategy, and cuts one shard's stretch
 * of them into work units that each stay within one level and strategy.
 */
#include "Plan.h"

#include <algorithm>

namespace pourfall::sim {

bool operator==(const LevelEntry& a, const LevelEntry& b) {
  return a.id == b.id && a.position == b.position && a.sha256 == b.sha256 && a.file == b.file;
}

int StrategyRank(const std::string& name) {
  auto it = std::find(kStrategies.begin(), kStrategies.end(), name);
  return static_cast<int>(it - kStrategies.begin());
}

int64_t TotalAttempts(const Plan& plan) {
  return static_cast<int64_t>(plan.levels.size()) * static_cast<int64_t>(plan.strategies.size()) * plan.attempts;
}

std::vector<WorkUnit> ShardUnits(const Plan& plan, Shard shard, int chunk) {
  const int64_t total = TotalAttempts(plan);
  // Each shard ends where the next begins, so no attempt is lost or doubled: 10 attempts over 3
  // shards give 0-3, 3-6 and 6-10, ends excluded.
  const int64_t begin = total * (shard.index - 1) / shard.count;
  const int64_t end = total * shard.index / shard.count;
  std::vector<WorkUnit> units;
  const int64_t perPair = plan.attempts;
  for (int64_t n = begin; n < end;) {
    // With 5 attempts a pair and 2 strategies, n = 13 is attempt 3 of pair 2: level 1, strategy 0.
    const int64_t pair = n / perPair;
    const int first = static_cast<int>(n % perPair);
    const int64_t pairEnd = std::min<int64_t>(end, (pair + 1) * perPair);
    const int count = static_cast<int>(std::min<int64_t>(chunk, pairEnd - n));
    units.push_back({static_cast<size_t>(pair) / plan.strategies.size(),
                     static_cast<size_t>(pair) % plan.strategies.size(), first, count});
    n += count;
  }
  return units;
}

}  // namespace pourfall::sim
