/*
 * Answers a level editor's questions with text, mostly JSON built as a value and dumped at the
 * end. The functions keep no state and don't depend on each other: two read the loaded assets, one
 * also reads a level file from disk, and one works on the question alone. Bad input to the
 * estimate comes back as an object with an "error" key, while an unknown level id gives an empty
 * text.
 */
#include "EditorAnswers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Attempt.h"
#include "StatsJson.h"
#include "level/assets/Assets.h"
#include "level/assets/GoalKinds.h"
#include "level/assets/LevelCheck.h"
#include "level/assets/TileKind.h"

namespace pourfall {
namespace {

std::string Hex(const engine::Color& c) {
  // Clamping comes first so that each channel fits two hex digits and the text fits its eight
  // chars, terminator included. A channel of 0.5 gives 127.5, which rounds to 128 and prints as
  // 80.
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return text;
}

}  // namespace

std::string EditorCatalogue(const Assets& assets) {
  nlohmann::json templates = nlohmann::json::array();
  for (const TileKind* kind : AllTileKinds()) {
    // Null for a template that no goal counts; the "goal" key is still written then, with a JSON
    // null.
    const GoalKind* goal = GoalKindOf(kind->id);
    templates.push_back({{"template", kind->templateName},
                         {"width", kind->width},
                         {"height", kind->height},
                         {"isStatic", kind->isStatic},
                         {"params", kind->params},
                         {"goal", goal ? nlohmann::json(goal->key) : nlohmann::json(nullptr)}});
  }
  nlohmann::json colors = nlohmann::json::array();
  for (const auto& color : assets.colors) {
    // Membership is tested by address, so a colour counts only if the set points to this very
    // object, not to one with the same id.
    const auto& set = assets.tileSet.Tiles;
    colors.push_back({{"id", color->id},
                      {"liquid", Hex(color->LiquidColor)},
                      {"bottom", Hex(color->BottomColor)},
                      {"inTileSet", std::find(set.begin(), set.end(), color.get()) != set.end()}});
  }
  nlohmann::json goals = nlohmann::json::array();
  for (const GoalKind& goal : kGoalKinds) {
    goals.push_back({{"key", goal.key}, {"countsBoard", goal.source == GoalAmount::BoardCount}});
  }
  nlohmann::json levels = nlohmann::json::array();
  for (const auto& level : assets.allLevels) levels.push_back(level->id);
  return nlohmann::json{{"templates", templates}, {"colors", colors}, {"goalKinds", goals}, {"levels", levels}}.dump();
}

std::string EditorLevelProblems(std::string_view levelText, const Assets& assets) {
  // Made an array from the start, so a level without problems gives [] and not null.
  nlohmann::json problems = nlohmann::json::array();
  for (const LevelProblem& problem : CheckLevelText(levelText, assets)) {
    problems.push_back({{"pointer", problem.pointer}, {"message", problem.what}});
  }
  return problems.dump();
}

std::string ShippedLevelText(std::string_view id, const Assets& assets, const std::filesystem::path& assetsDir) {
  // Only an id of the set names a file: the page's text never becomes a path.
  const LevelData* level = assets.FindLevel(id);
  if (!level) return {};
  // Binary mode keeps the line ends as they are on disk. A file that cannot be opened gives an
  // empty text, the same as an unknown id.
  std::ifstream file(assetsDir / "levels" / (level->id + ".json"), std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string EstimateFigures(std::string_view question) {
  // With exceptions off, broken JSON becomes a discarded value that fails the is_object test
  // below. That test has to come first, as value() throws on anything but an object.
  const nlohmann::json q = nlohmann::json::parse(question, nullptr, false);
  if (!q.is_object() || !q.value("lines", nlohmann::json()).is_array()) {
    return nlohmann::json{{"error", "wants {level, strategy, lines}"}}.dump();
  }
  std::vector<sim::Attempt> attempts;
  for (const nlohmann::json& line : q["lines"]) {
    std::optional<sim::Attempt> a = line.is_string() ? sim::ParseResultLine(line.get<std::string>()) : std::nullopt;
    // One bad line rejects the whole question, so the figures never rest on part of the attempts.
    if (!a) return nlohmann::json{{"error", "not a result line: " + line.dump()}}.dump();
    a->levelId = q.value("level", "");
    a->strategy = q.value("strategy", "");
    // The position in `lines`, from 0, which is why the lines must come in seed order.
    a->index = static_cast<int>(attempts.size());
    attempts.push_back(std::move(*a));
  }
  if (attempts.empty()) return nlohmann::json{{"error", "no attempts"}}.dump();
  return sim::StatsJson(sim::Summarise(attempts)).dump();
}

}  // namespace pourfall
