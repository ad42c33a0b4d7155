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

// A level's opening board, drawn by the game into `file` as a PNG, coloured by the plan's seed:
//   pourfall --preview FILE --level-id ID --seed X --assets DIR
// (--level-file FILE in place of --level-id ID for a level from outside the set).
struct PreviewJob {
  size_t level = 0;  // into Plan::levels
  std::filesystem::path file;
};
std::vector<std::string> PreviewArguments(const GameCommand& command, const Plan& plan, const PreviewJob& job);

struct PlayResult {
  std::vector<Attempt> attempts;           // in the order they finished
  std::vector<std::string> previewErrors;  // one a preview job, in their order: empty when it was drawn
  std::string error;                       // empty when every unit played to its end
};

// Plays the units, and draws the previews first, with up to `jobs` game
// processes at once (the game keeps one level per process), each started
// without a shell and read line by line. `onAttempt` hears every attempt as
// its line arrives. The first failure of a unit stops the others and is the
// result's error; a preview that fails only has its own error, as a run's
// figures do not depend on its pictures.
PlayResult PlayUnits(const Plan& plan, const std::vector<WorkUnit>& units, const std::vector<PreviewJob>& previews,
                     const GameCommand& command, int jobs, const std::function<void(const Attempt&)>& onAttempt);

}  // namespace pourfall::sim
