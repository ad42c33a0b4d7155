/*
 * Holds two Markdown files to what the program really does. One test lifts the JSON examples out
 * of the assets README, writes them into a temporary copy of the assets and runs the asset check
 * over that copy. The other compares the tables in the root README with the directories on disk
 * and with kExitCodes. Both parsers go line by line, so the headings, fences and table layout of
 * the Markdown are part of what the tests rely on.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "App.h"
#include "CommandLine.h"

namespace pourfall {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Example {
  std::string heading;  // the heading the block stands under
  std::string text;
};

// The ```json blocks of a Markdown file.
std::vector<Example> JsonExamples(const fs::path& markdown) {
  std::ifstream in(markdown);
  std::vector<Example> examples;
  std::string line, heading;
  bool inside = false;
  while (std::getline(in, line)) {
    // The closing fence is tested before the text so that it never ends up in the JSON, and a line
    // starting with # inside a json block stays text instead of becoming the heading.
    if (inside && line.rfind("```", 0) == 0) {
      inside = false;
    } else if (inside) {
      examples.back().text += line + "\n";
    } else if (line == "```json") {
      inside = true;
      examples.push_back({heading, ""});
    } else if (line.rfind("#", 0) == 0) {
      heading = line;
    }
  }
  return examples;
}

// What a designer copying the examples into the shipped assets gets: a colour,
// and a level whose board is the board example, played in the rotation.
TEST(AssetDocs, ExamplesPassTheAssetCheck) {
  fs::path dir = fs::temp_directory_path() /
                 ("pourfall-asset-docs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // A failed ASSERT returns before the cleanup at the end, and the seed can repeat, so an earlier
  // run's directory may still be here.
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(POURFALL_ASSETS_DIR, dir / "assets", fs::copy_options::recursive);

  std::vector<Example> examples = JsonExamples(fs::path(POURFALL_ASSETS_DIR) / "README.md");
  json color, level, board;
  for (const Example& e : examples) {
    if (e.heading.rfind("## colors/", 0) == 0) color = json::parse(e.text);
    if (e.heading.rfind("## levels/", 0) == 0) level = json::parse(e.text);
    if (e.heading == "### The board") board = json::parse("{" + e.text + "}");  // written as the level's member
  }
  // A default json is null, so an example whose heading was not found fails here instead of being
  // written out as null.
  ASSERT_TRUE(color.is_object() && level.is_object() && board.contains("FormationPrefab"))
      << examples.size() << " examples";
  std::ofstream(dir / "assets" / "colors" / "example.json") << color.dump(1);
  std::ofstream(dir / "assets" / "levels" / "example.json") << level.dump(1);
  // Replaced only after example.json is written, so that file keeps the level example's own board.
  level["FormationPrefab"] = board["FormationPrefab"];
  std::ofstream(dir / "assets" / "levels" / "boardexample.json") << level.dump(1);
  json order = json::parse(std::ifstream(dir / "assets" / "levels.json"));
  order["mainRotation"].push_back("example");
  order["mainRotation"].push_back("boardexample");
  std::ofstream(dir / "assets" / "levels.json") << order.dump(1);

  ParseResult parsed = ParseCommandLine({"--check-assets", "--assets", (dir / "assets").string()});
  ASSERT_EQ(parsed.error, "");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunGame(parsed.options), kExitOk);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  fs::remove_all(dir);
}

// The rows of a Markdown file's tables: each row's cells, backticks dropped.
std::vector<std::vector<std::string>> TableRows(const fs::path& markdown) {
  std::ifstream in(markdown);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    // Needs the space after the bar: a separator row written |---| is skipped.
    if (line.rfind("| ", 0) != 0) continue;
    std::vector<std::string> cells;
    std::stringstream cellsText(line.substr(2));
    std::string cell;
    while (std::getline(cellsText, cell, '|')) {
      std::string plain;
      for (char c : cell) {
        if (c != '`') plain += c;
      }
      // For a cell of spaces only, the first erase empties it and the second gets npos + 1, which
      // is 0, so the result is an empty string.
      plain.erase(0, plain.find_first_not_of(' '));
      plain.erase(plain.find_last_not_of(' ') + 1);
      cells.push_back(plain);
    }
    rows.push_back(cells);
  }
  return rows;
}

TEST(ReadmeDocs, FoldersExistAndExitCodesAreTheProgramsOwn) {
  const fs::path root = fs::path(POURFALL_ASSETS_DIR).parent_path();
  std::vector<std::string> exitRows;
  int folders = 0;
  for (const auto& cells : TableRows(root / "README.md")) {
    if (cells.size() < 2) continue;
    const std::string& first = cells[0];
    if (first.find('/') != std::string::npos) {
      ++folders;
      EXPECT_TRUE(fs::is_directory(root / first)) << first;
    }
    if (!first.empty() && std::isdigit(static_cast<unsigned char>(first[0])))
      exitRows.push_back(first + "  " + cells[1]);
  }
  // Without this, a README that could not be read or had its table reshaped would pass with no
  // folder checked.
  EXPECT_GT(folders, 10);
  std::vector<std::string> codes;
  for (const ExitCode& e : kExitCodes) codes.push_back(std::to_string(e.code) + "  " + e.meaning);
  // Compares order and wording too, not just the set of codes.
  EXPECT_EQ(exitRows, codes);
}

}  // namespace
}  // namespace pourfall
