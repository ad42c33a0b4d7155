#pragma once

#include <filesystem>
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

// Writes report.json, report.csv, report.html and the plots for the sorted
// attempts of `plan`, the page showing `previews` (one a level of the plan);
// false with `error` when a file cannot be written.
bool WriteReport(const std::filesystem::path& dir, const Plan& plan, const std::vector<Attempt>& sorted,
                 const std::vector<Timing>& timings, const std::vector<LevelPreview>& previews, std::string& error);

}  // namespace pourfall::sim
