#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Attempt.h"
#include "Plan.h"

namespace pourfall::sim {

// How to start the game for a unit of work.
struct GameCommand {
  std::filesystem::path game;    // the pourfall program
  std::filesystem::path assets;  // passed on as --assets
};

// The game's command line for one unit:
//   pourfall --headless --autoplay S --level-id ID --attempts K --seed X --assets DIR
// (--level-file FILE in place of --level-id ID for a level from outside the set).
std::vector<std::string> WorkerArguments(const GameCommand& command, const Plan& plan, const WorkUnit& unit);

struct PlayResult {
  std::vector<Attempt> attempts;  // in the order they finished
  std::string error;              // empty when every unit played to its end
};

// Plays the units with up to `jobs` game processes at once (the game keeps one
// level per process), each started without a shell and read line by line.
// `onAttempt` hears every attempt as its line arrives. The first failure
// stops the others and is the result's error.
PlayResult PlayUnits(const Plan& plan, const std::vector<WorkUnit>& units, const GameCommand& command, int jobs,
                     const std::function<void(const Attempt&)>& onAttempt);

}  // namespace pourfall::sim
