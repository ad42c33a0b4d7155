#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "App.h"
#include "CommandLine.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/DataDir.h"
#include "level/GameData.h"
#include "tutorials/TutorialCanvas.h"

namespace pourfall {
namespace {

namespace fs = std::filesystem;

// A new player's first six levels, played by the greedy bot on the shipped
// levels with one data folder: every tutorial on the way comes up, the bot
// does what it asks, and each level still ends.
TEST(FirstTimePlayer, GreedyBotPlaysTheFirstSixLevelsThroughEveryTutorial) {
  const fs::path dir = fs::temp_directory_path() / "pourfall-first-time-player";
  fs::remove_all(dir);
  int canvases = 0;
  engine::Subscription counting = TutorialCanvas::OnSpawned.Subscribe([&canvases] { ++canvases; });

  // Canvases each level shows: the first tap and the full bottle; the obstacles
  // pair; goals and moves; the first bomb; boxes; eggs.
  const std::vector<int> expected = {2, 2, 2, 1, 1, 1};
  const std::regex won(R"(level=\d+ result=won .*\n)");
  for (int level = 1; level <= 6; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    canvases = 0;
    ParseResult parsed = ParseCommandLine({"--headless", "--autoplay", "greedy", "--seed", "5", "--level",
                                           std::to_string(level), "--data-dir", dir.string(), "--frames", "20000"});
    ASSERT_EQ(parsed.error, "");
    ::testing::internal::CaptureStdout();
    const int code = RunGame(parsed.options);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, kExitOk);
    EXPECT_TRUE(std::regex_match(out, won)) << out;
    EXPECT_EQ(canvases, expected[static_cast<size_t>(level - 1)]);
  }
  GameData::SetProgressOverride(std::nullopt);

  engine::SqliteStore store(engine::StorePath(dir.string()));
  for (const char* key : {"taptutorialkey", "bombtutorialkey", "boxtutorialkey", "eggstutorialkey"}) {
    EXPECT_EQ(store.GetInt(key), 1) << key;
  }
  EXPECT_EQ(store.GetInt("glasstutorialkey"), 0) << "no glass on the first six levels";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pourfall

namespace pourfall {
namespace {

TEST(FirstTimePlayer, ResetTutorialsShowsThemAgainAfterSet) {
  const fs::path dir = fs::temp_directory_path() / "pourfall-reset-tutorials";
  fs::remove_all(dir);
  ParseResult parsed = ParseCommandLine({"--headless", "--data-dir", dir.string(), "--set", "bombtutorialkey=1",
                                         "--set", "boxtutorialkey=1", "--reset-tutorials"});
  ASSERT_EQ(parsed.error, "");
  ASSERT_EQ(RunGame(parsed.options), kExitOk);
  engine::SqliteStore store(engine::StorePath(dir.string()));
  EXPECT_EQ(store.GetInt("bombtutorialkey", 1), 0);
  EXPECT_EQ(store.GetInt("boxtutorialkey", 1), 0);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pourfall
