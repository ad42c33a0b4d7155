/*
 * Holds the committed difficulty report and its HTML page against the levels in the assets folder.
 * ReadPlayOrder supplies the ids, positions and file hashes that both tests compare with. Nothing
 * is measured here, so changing or reordering a level fails the first test until the report is
 * made again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "PlayOrder.h"

namespace pourfall::sim {
namespace {

namespace fs = std::filesystem;

// The committed difficulty report must describe the levels that ship: every
// level loads, and the report measured each level file as it is now.
TEST(DifficultyReport, ShippedLevelsLoadAndTheReportMeasuredTheseFiles) {
  const fs::path assets = POURFALL_ASSETS_DIR;
  PlayOrderResult order = ReadPlayOrder(assets);
  // Lists each load error before the assertion below ends the test.
  for (const std::string& e : order.errors) ADD_FAILURE() << e;
  ASSERT_TRUE(order.errors.empty());

  std::ifstream in(assets / "difficulty" / "report.json");
  ASSERT_TRUE(in) << "assets/difficulty/report.json is missing";
  std::stringstream text;
  text << in.rdbuf();
  // With false as the last argument a syntax error gives a discarded value instead of an
  // exception, and is_object then fails on it.
  const nlohmann::json report = nlohmann::json::parse(text.str(), nullptr, false);
  ASSERT_TRUE(report.is_object() && report.contains("levels")) << "assets/difficulty/report.json does not parse";

  const std::string redo =
      "; measure the levels again: pourfall-sim --attempts 200 --strategy random,greedy,lookahead --out "
      "assets/difficulty";
  std::vector<std::string> shipped, measured;
  for (const LevelEntry& l : order.levels) shipped.push_back(l.id + " at " + std::to_string(l.position));
  // The defaults turn a missing field into a mismatch such as "? at 0" rather than an exception.
  for (const auto& l : report["levels"])
    measured.push_back(l.value("id", "?") + " at " + std::to_string(l.value("position", 0)));
  // Must stop on a difference, as the loop below uses one index for both lists.
  ASSERT_EQ(measured, shipped) << "the report's levels are not the play order of levels.json" << redo;
  for (size_t i = 0; i < order.levels.size(); ++i) {
    EXPECT_EQ(report["levels"][i].value("sha256", ""), order.levels[i].sha256)
        << "levels/" << order.levels[i].id << ".json changed since the report was made" << redo;
  }
}

// Its page shows each level's opening board, from a picture that is there.
TEST(DifficultyReport, ThePageShowsEveryLevelsOpeningBoard) {
  const fs::path difficulty = fs::path(POURFALL_ASSETS_DIR) / "difficulty";
  std::ifstream in(difficulty / "report.html");
  std::stringstream html;
  html << in.rdbuf();
  for (const LevelEntry& l : ReadPlayOrder(POURFALL_ASSETS_DIR).levels) {
    const std::string picture = "previews/" + l.id + ".png";
    // The closing quote ties the match to the whole file name.
    EXPECT_NE(html.str().find("<img src=\"" + picture + "\""), std::string::npos) << picture << " is not on the page";
    EXPECT_TRUE(fs::is_regular_file(difficulty / picture)) << picture << " is missing";
  }
}

}  // namespace
}  // namespace pourfall::sim
