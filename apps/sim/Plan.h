#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pourfall::sim {

// A level of the play order as the run measured it.
struct LevelEntry {
  std::string id;      // "007": levels/007.json
  int position = 0;    // one-based place in the play order
  std::string sha256;  // of the level file's bytes, so a report can tell it is out of date
  // A --level-file level: the file the game plays (absolute), id its stem,
  // at the place after the play order. Empty for a level of the set.
  std::string file;
};

// What a whole run plays: every level x strategy, attempts with seeds seed,
// seed + 1, ... (the same seeds for every level and strategy).
struct Plan {
  std::vector<LevelEntry> levels;       // in play order
  std::vector<std::string> strategies;  // in kStrategies order
  int attempts = 0;
  uint64_t seed = 0;

  bool operator==(const Plan&) const = default;
};

bool operator==(const LevelEntry& a, const LevelEntry& b);

// The bots the game knows, in the order reports list them. The tool passes the
// name through; a bot the game does not have yet is refused by the game.
inline const std::vector<std::string> kStrategies = {"random", "greedy", "lookahead"};
int StrategyRank(const std::string& name);  // its place in kStrategies, or the table's size

// One shard of the run: 1-based index of count.
struct Shard {
  int index = 1;
  int count = 1;
};

// A stretch of consecutive attempts of one level and strategy: one game process.
struct WorkUnit {
  size_t level = 0;     // into Plan::levels
  size_t strategy = 0;  // into Plan::strategies
  int first = 0;        // attempt index; its seed is plan seed + first
  int count = 0;
};

// This shard's attempts cut into units of at most `chunk` attempts. The whole
// run's attempts are numbered level by level, strategy by strategy; shard i of
// N takes the i-th of N near-equal stretches of those numbers.
std::vector<WorkUnit> ShardUnits(const Plan& plan, Shard shard, int chunk);
// Total attempts of the plan.
int64_t TotalAttempts(const Plan& plan);

}  // namespace pourfall::sim
