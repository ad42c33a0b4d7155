#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "App.h"
#include "CommandLine.h"
#include "engine/store/DataDir.h"
#include "engine/store/SqliteStore.h"
#include "engine/testing/TempFolder.h"
#include "engine/ui/TextLabel.h"
#include "level/GameData.h"
#include "tutorials/TutorialCanvas.h"

namespace pourfall {
namespace {

namespace fs = std::filesystem;

// A new player's way through every level of the play order that brings
// something new, played by the greedy bot with one data folder: every
// tutorial on the way comes up once, one at a time, the bot does what it
// asks, and each level still ends.
TEST(FirstTimePlayer, GreedyBotMeetsEveryTutorialOnceOnTheLevelsThatIntroduceSomething) {
  const engine::testing::TempFolder temp("pourfall-first-time-player");
  const fs::path& dir = temp.path();
  std::vector<std::string> texts;
  size_t mostUpAtOnce = 0;
  engine::Subscription shown = TutorialCanvas::OnSpawned.Subscribe([&] {
    mostUpAtOnce = std::max(mostUpAtOnce, TutorialCanvas::Open().size());
    texts.push_back(TutorialCanvas::Open().back()->textMesh->text);
  });

  // Level ids in the play order, each with the canvases it shows.
  struct Level {
    const char* id;
    size_t canvases;
  };
  const std::vector<Level> levels = {
      {"001", 2},  // the first tap, the full bottle
      {"002", 2},  // the obstacles pair
      {"003", 2},  // goals, moves
      {"004", 1},  // the first bomb
      {"005", 1},  // boxes
      {"006", 1},  // eggs
      {"013", 1},  // glass
      {"015", 1},  // gifts
      {"016", 2},  // safes, jars
      {"027", 1},  // wardrobes
      {"028", 3},  // cross bomb, TNT, two bombs side by side
      {"017", 1},  // cameras
      {"029", 1},  // birdhouses
      {"019", 2},  // helium tanks, multi-colour tiles
      {"021", 1},  // helicopters
      {"024", 1},  // the disco ball
      {"025", 1},  // drawing
  };
  const std::regex ended(R"(level=\d+ result=(won|lost) .*\n)");
  for (const Level& level : levels) {
    SCOPED_TRACE(std::string("level ") + level.id);
    const size_t before = texts.size();
    ParseResult parsed = ParseCommandLine({"--headless", "--autoplay", "greedy", "--seed", "5", "--level-id", level.id,
                                           "--data-dir", dir.string(), "--frames", "20000"});
    ASSERT_EQ(parsed.error, "");
    ::testing::internal::CaptureStdout();
    const int code = RunGame(parsed.options);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, kExitOk);
    EXPECT_TRUE(std::regex_match(out, ended)) << out;
    std::string seen;
    for (size_t i = before; i < texts.size(); ++i) seen += "\n  " + texts[i];
    EXPECT_EQ(texts.size() - before, level.canvases) << seen;
  }
  GameData::SetProgressOverride(std::nullopt);
  EXPECT_EQ(mostUpAtOnce, 1u) << "one canvas on the screen at a time";
  for (const std::string& text : texts) {
    EXPECT_EQ(std::count(texts.begin(), texts.end(), text), 1) << text;
  }

  engine::SqliteStore store(engine::StorePath(dir.string()));
  for (const KeyInfo& key : GameData::Keys()) {
    if (key.property.ends_with("TutorialCompleted")) {
      EXPECT_EQ(store.GetInt(key.key), 1) << key.key;
    }
  }
}

}  // namespace
}  // namespace pourfall

namespace pourfall {
namespace {

TEST(FirstTimePlayer, ResetAndSkipTutorialsApplyAfterSet) {
  for (const auto& [flag, set, expected] : {std::tuple{"--reset-tutorials", 1, 0}, {"--skip-tutorials", 0, 1}}) {
    const engine::testing::TempFolder temp("pourfall-reset-tutorials");
    const fs::path& dir = temp.path();
    const std::string value = std::to_string(set);
    ParseResult parsed = ParseCommandLine({"--headless", "--data-dir", dir.string(), "--set",
                                           "bombtutorialkey=" + value, "--set", "boxtutorialkey=" + value, flag});
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(RunGame(parsed.options), kExitOk);
    engine::SqliteStore store(engine::StorePath(dir.string()));
    EXPECT_EQ(store.GetInt("bombtutorialkey", -1), expected) << flag;
    EXPECT_EQ(store.GetInt("boxtutorialkey", -1), expected) << flag;
  }
}

}  // namespace
}  // namespace pourfall
