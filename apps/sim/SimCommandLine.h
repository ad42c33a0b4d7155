#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Plan.h"

namespace pourfall::sim {

// What pourfall-sim was asked to do.
struct SimOptions {
  std::string levels = "all";
  bool levelsGiven = false;
  std::string levelFile;  // a level from outside the set, measured after the --levels given
  int attempts = 100;
  std::vector<std::string> strategies = {"random", "greedy"};
  uint64_t seed = 1;
  int jobs = 0;        // game processes at once; 0: one per core
  std::string assets;  // empty: the shipped assets
  std::string out = "sim-report";
  std::string game;  // empty: the pourfall beside this program
  std::optional<Shard> shard;
  bool merge = false;                    // the merge step instead of a run
  std::vector<std::string> shardDirs;    // merge: the shard folders
  bool tune = false;                     // the tune step instead of a run
  double targetLow = 0, targetHigh = 1;  // tune: the win-rate band
  int movesLow = 1, movesHigh = 200;     // tune: the move budgets it may set
  bool goals = false;                    // tune: scale the goal amounts in place of the moves
  bool dryRun = false;                   // tune: print what it would change, write nothing
  bool help = false;
  // Not an option: the throughput bench leaves the levels' pictures out of what it times.
  bool previews = true;
};

struct SimParseResult {
  SimOptions options;
  std::string error;  // empty when the command line was understood, else names the option
};

// `args` without the program name.
SimParseResult ParseSimCommandLine(const std::vector<std::string>& args);
// Every option with its default, the merge and tune steps, and the exit codes.
std::string SimHelp();

}  // namespace pourfall::sim
