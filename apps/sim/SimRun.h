#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Attempt.h"
#include "Plan.h"
#include "Report.h"
#include "SimCommandLine.h"

namespace pourfall::sim {

// A run: plays the plan's attempts (or one shard of them) and writes the
// folder; a whole run also writes the report. The exit code.
int RunSimulation(const SimOptions& options);
// The merge step: checks the shard folders belong to one plan and cover it
// exactly, then writes the report. The exit code.
int RunMerge(const SimOptions& options);

// What a run and tune share: the assets folder (--assets, else the shipped
// one), the game program (--game, else the pourfall beside this program) and
// how many game processes run at once.
std::filesystem::path AssetsDir(const SimOptions& options);
std::filesystem::path GamePath(const SimOptions& options);
int Jobs(const SimOptions& options);
// A file's bytes; nullopt when it cannot be read.
std::optional<std::string> ReadText(const std::filesystem::path& file);
// The levels --levels and --level-file pick, each checked by the game's
// loader; any problem is printed and its exit code returned, else kExitOk.
int PickRunLevels(const SimOptions& options, const std::filesystem::path& assets, std::vector<LevelEntry>& levels);

// Writes report.json, report.csv, report.html and the plots for the sorted
// attempts of `plan`, the page showing `previews` (one a level of the plan);
// false with `error` when a file cannot be written.
bool WriteReport(const std::filesystem::path& dir, const Plan& plan, const std::vector<Attempt>& sorted,
                 const std::vector<Timing>& timings, const std::vector<LevelPreview>& previews, std::string& error);

}  // namespace pourfall::sim
