#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SimCommandLine.h"
#include "Statistics.h"

namespace pourfall::sim {

// `pourfall-sim tune`: sets each level's moves (or, with --goals, its goal
// amounts) so that one bot's win rate lands in a band, and writes the level
// files. The exit code.
int RunTune(const SimOptions& options);

// The win rates a level should have for the bot.
struct Band {
  double low = 0;
  double high = 1;
};

// Whether the whole interval lies in the band: only then is the level known to be there.
bool Inside(const Interval& interval, const Band& band);
// The fewest attempts with which some win count's interval fits in the band;
// nullopt when not even a million would.
std::optional<int> FewestAttemptsFor(const Band& band);

// A level file's JSON, its keys kept in the file's order.
using LevelJson = nlohmann::ordered_json;

// What tune changes: the moves, or every goal amount the level file authors
// by one factor, in percent.
enum class Knob { Moves, GoalPercent };

// The level with the knob at `value`. Goal amounts scale from the file's
// (rounded, each goal above 0 kept at least 1); goals the game counts off the
// board are left as written.
LevelJson WithKnob(const LevelJson& level, Knob knob, int value);
// The goal amounts above 0 the file authors, in the file's order.
std::vector<int64_t> AuthoredGoals(const LevelJson& level);
// A level as the shipped files are laid out: two-space indents, a final newline.
std::string LevelText(const LevelJson& level);

// One setting played: the bot's attempts at that value.
struct Trial {
  int value = 0;
  int64_t attempts = 0;
  int64_t won = 0;
  Interval interval;

  double rate() const { return attempts > 0 ? static_cast<double>(won) / static_cast<double>(attempts) : 0; }
};

// How the search for one level ended.
struct Search {
  std::vector<Trial> trials;    // in the order played; the first is the file's own value
  std::optional<Trial> inside;  // the trial whose interval sits in the band
  std::string why;              // without one: what stands in the way
  std::string error;            // a trial could not be played (its message)
};

// Plays the current value, then bisects [low, high] towards the band: a win
// rate below the band's middle asks for an easier value (more moves, smaller
// goals), above it for a harder one. Every step halves the values left, so the
// search ends even where more moves happen to win less. `play` returns
// nullopt with its error set when the value cannot be played.
Search Bisect(int current, int low, int high, Knob knob, const Band& band,
              const std::function<std::optional<Trial>(int, std::string&)>& play);

}  // namespace pourfall::sim
