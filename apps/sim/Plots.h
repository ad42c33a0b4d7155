#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Attempt.h"
#include "Plan.h"
#include "Statistics.h"

namespace pourfall::sim {

struct PlotResult {
  std::vector<std::string> files;  // the PNGs written, relative to the folder
  std::string error;               // empty when gnuplot drew them all
};

// Draws win-curve.png (each bot's win rate by play position, its 95 %
// interval a band, over the 30-90 % the levels aim for), win-rate.png (each
// bot's win rate by level, with its 95 % interval) and moves-left.png (the moves left on wins, a box per level and bot)
// in `dir` with gnuplot, from a data file and a script kept in dir/gnuplot so a designer can restyle them. gnuplot is
// started without a shell.
PlotResult DrawPlots(const std::filesystem::path& dir, const Plan& plan, const std::vector<LevelStats>& stats,
                     const std::vector<Attempt>& attempts, const std::string& gnuplot = "gnuplot");

}  // namespace pourfall::sim
