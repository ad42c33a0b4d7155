#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "Statistics.h"

namespace pourfall::sim {

// Figures rounded for reading; the rounding is fixed, so the bytes are too.
double Round(double v, int places);
nlohmann::json Optional(const std::optional<double>& v, int places);

// One level x strategy's figures as report.json writes them (the level
// editor's estimate shows the same object).
nlohmann::json StatsJson(const LevelStats& s);

}  // namespace pourfall::sim
