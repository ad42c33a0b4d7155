#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Attempt.h"
#include "Plan.h"
#include "Statistics.h"

namespace pourfall::sim {

// How long a run or shard took; kept out of report.json so that file depends
// only on the plan.
struct Timing {
  double wallSeconds = 0;
  int jobs = 0;
  int64_t attempts = 0;
};

nlohmann::json PlanJson(const Plan& plan);
// Reads PlanJson back; `error` names the file and field.
std::optional<Plan> ReadPlanJson(const nlohmann::json& j, const std::string& fileName, std::string& error);
nlohmann::json TimingJson(const Timing& t);
std::optional<Timing> ReadTimingJson(const nlohmann::json& j);

// The report proper: the plan and each level x strategy's figures, in play
// order and strategy table order, the same bytes for the same plan.
nlohmann::json ReportJson(const Plan& plan, const std::vector<LevelStats>& stats);
std::string ReportCsv(const std::vector<LevelStats>& stats);
// A level's opening board as the game draws it, beside the level's row.
struct LevelPreview {
  std::string file;     // relative to the report folder; empty when there is none
  std::string problem;  // why there is none, for people
};
// The game's preview tile, and the size the page shows it at.
inline constexpr int kPreviewWidth = 360;
inline constexpr int kPreviewHeight = 770;
inline constexpr int kPreviewShownWidth = 120;
// Where a level's preview goes in the report folder.
std::string PreviewFileName(const LevelEntry& level);

// A page for people: the plots, a row per level with its opening board
// (`previews`: one a level of the plan, in its order; none, a page without
// them), the table, and how long the run took.
std::string ReportHtml(const Plan& plan, const std::vector<LevelStats>& stats, const std::vector<Timing>& timings,
                       const std::vector<std::string>& plotFiles, const std::vector<LevelPreview>& previews);

// The files of a report folder.
inline constexpr const char* kPlanFile = "plan.json";
inline constexpr const char* kAttemptsFile = "attempts.csv";
inline constexpr const char* kTimingFile = "timing.json";
inline constexpr const char* kReportJsonFile = "report.json";
inline constexpr const char* kReportCsvFile = "report.csv";
inline constexpr const char* kReportHtmlFile = "report.html";
inline constexpr const char* kPreviewsFolder = "previews";

}  // namespace pourfall::sim
