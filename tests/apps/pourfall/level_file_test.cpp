/*
 * Plays and checks a level given by path, running the program in-process and judging it by its
 * exit code, output, dumps and save. The fixture gives each test a directory of its own with a
 * fresh copy of the level, and Run takes the arguments from parsing to captured standard output.
 * The tests cover the command line's exclusions, a bot game and its replay, the player's save, and
 * the reports on bad and good files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../WholeFile.h"
#include "App.h"
#include "CommandLine.h"
#include "engine/store/DataDir.h"
#include "engine/store/SqliteStore.h"
#include "level/GameData.h"

namespace pourfall {
namespace {

namespace fs = std::filesystem;

// Headless runs of a level file that is not in the shipped set: a copy of
// levels/007.json under another name.
class LevelFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is in the path so that tests of this fixture running side by side do not
    // delete each other's files.
    dir = fs::temp_directory_path() /
          ("pourfall-level-file-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    level = dir / "mine.json";
    fs::copy_file(fs::path(POURFALL_ASSETS_DIR) / "levels" / "007.json", level);
  }
  void TearDown() override {
    // The override is static and would outlive the test, so it is cleared for whatever runs next
    // in this process.
    GameData::SetProgressOverride(std::nullopt);
    fs::remove_all(dir);
  }

  // Runs the program headless with these arguments; its standard output.
  std::string Run(std::vector<std::string> args, int expectedExit = kExitOk) {
    args.push_back("--headless");
    ParseResult parsed = ParseCommandLine(args);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns a string.
    EXPECT_EQ(parsed.error, "");
    ::testing::internal::CaptureStdout();
    int code = RunGame(parsed.options);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, expectedExit);
    return out;
  }

  fs::path dir;
  fs::path level;
};

TEST(LevelFileCommandLine, TakesTheLevelsPlaceAlone) {
  EXPECT_EQ(ParseCommandLine({"--level-file", "mine.json", "--autoplay", "greedy"}).error, "");
  EXPECT_NE(ParseCommandLine({"--level-file", "mine.json", "--level-id", "007"}).error.find("excludes"),
            std::string::npos);
  EXPECT_NE(ParseCommandLine({"--level-file", "mine.json", "--level", "3"}).error.find("excludes"), std::string::npos);
  EXPECT_NE(ParseCommandLine({"--level-file", "mine.json", "--demo"}).error.find("--level-file plays"),
            std::string::npos);
}

TEST_F(LevelFileTest, TheBotPlaysItToItsEndAsByIdAndItsReplayEndsTheSame) {
  const fs::path record = dir / "taps.json", played = dir / "played.json", replayed = dir / "replayed.json";
  std::string out = Run({"--level-file", level.string(), "--autoplay", "greedy", "--seed", "3", "--record",
                         record.string(), "--dump", played.string()});
  std::smatch m;
  // Group 2 runs from "result=" to the end of the line and leaves the level number out, since that
  // differs between the two runs: from "level=40 result=won ..." it keeps "result=won ...".
  ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(level=(\d+) (result=(won|lost) .*))"))) << out;
  std::string byId = Run({"--level-id", "007", "--autoplay", "greedy", "--seed", "3"});
  EXPECT_NE(byId.find(m[2].str()), std::string::npos) << "the same game as the shipped copy: " << byId;
  EXPECT_GT(std::stoi(m[1].str()), 2) << "played after the play order, not as a first level";

  // No bot this time: the recorded taps drive the game, with the same seed as the recording.
  Run({"--level-file", level.string(), "--seed", "3", "--input", record.string(), "--dump", replayed.string()});
  EXPECT_EQ(ReadFile(replayed), ReadFile(played));
  // Two equal dumps of an unfinished game would satisfy the comparison above, so the game must
  // also have ended.
  EXPECT_NE(nlohmann::json::parse(ReadFile(played))["State"], "Playing");
}

TEST_F(LevelFileTest, ThePlayersSaveIsReadButNeverWritten) {
  const fs::path data = dir / "data";
  {
    // The inner scope closes the store before the program opens the same one.
    engine::SqliteStore store(engine::StorePath(data));
    store.SetInt("totalplayercurrency", 150);
    store.SetInt("LevelsFinishedKey", 4);
  }
  auto saved = [&] {
    engine::SqliteStore store(engine::StorePath(data));
    std::map<std::string, int> values;
    // Only keys present in the store are noted, so a key the run merely added would show as a
    // difference, whatever its value.
    for (const KeyInfo& key : GameData::Keys()) {
      if (store.HasKey(key.key)) values[std::string(key.key)] = store.GetInt(key.key);
    }
    return values;
  };
  const std::map<std::string, int> before = saved();
  const fs::path dump = dir / "dump.json";
  std::string out = Run({"--level-file", level.string(), "--autoplay", "greedy", "--seed", "3", "--data-dir",
                         data.string(), "--set", "musicsettingkey=0", "--dump", dump.string()});
  nlohmann::json state = nlohmann::json::parse(ReadFile(dump));
  // If nothing were earned, the next check would hold without any currency being added. With 10
  // earned, the dump must say 160 while the store still says 150.
  ASSERT_GT(state["currencyEarned"].get<int>(), 0) << out;
  EXPECT_EQ(state["TotalPlayerCurrency"], 150 + state["currencyEarned"].get<int>()) << "played on the player's copy";
  EXPECT_EQ(saved(), before) << "no currency, progress, setting or tutorial reached the save";
}

TEST_F(LevelFileTest, ABadFileIsBadInputWithEveryProblemNamed) {
  // Overwrites the fixture's good copy; the temporary stream closes at the end of the statement,
  // so the text is on disk before the run.
  std::ofstream(level) << R"({"Moves": 0, "Bogus": 1})";
  ::testing::internal::CaptureStderr();
  Run({"--level-file", level.string(), "--autoplay", "greedy"}, kExitUsage);
  std::string err = ::testing::internal::GetCapturedStderr();
  const std::string name = level.generic_string();
  for (const std::string& line : {name + ": /FormationPrefab: required field is missing",
                                  name + ": /Moves: must be at least 1, got 0", name + ": /Bogus: unknown field"}) {
    // The prefix and the newline pin down the complete message, so extra words at its end would
    // fail.
    EXPECT_NE(err.find("pourfall: " + line + "\n"), std::string::npos) << err;
  }
  Run({"--check-assets", "--level-file", level.string()}, kExitUsage);
  // A path that does not exist gives the same exit code, and nothing on standard output.
  EXPECT_EQ(Run({"--check-assets", "--level-file", (dir / "none.json").string()}, kExitUsage), "");
}

TEST_F(LevelFileTest, CheckAssetsSaysTheFileIsOk) {
  std::string out = Run({"--check-assets", "--level-file", level.string()});
  // The path is expected here as it was passed in, while the problem messages are matched with
  // forward slashes.
  EXPECT_NE(out.find(level.string() + ": ok\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace pourfall
