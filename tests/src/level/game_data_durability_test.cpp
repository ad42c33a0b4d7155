#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreService.h"
#include "level/GameData.h"

namespace pourfall {
namespace {

namespace fs = std::filesystem;

// Progress and currency written mid-level survive the game being killed:
// every write is committed at once.
TEST(GameDataDurabilityTest, WritesSurviveTheGameBeingKilled) {
  fs::path dir = fs::temp_directory_path() / ("pourfall-durability-" + std::to_string(getpid()));
  // A directory left by an earlier process with the same id could already hold the expected
  // values.
  fs::remove_all(dir);
  fs::path file = dir / "player.db";

  // Each process opens its own store after the fork, so no SQLite connection is shared across it.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    engine::Engine game;
    game.SetStore(std::make_unique<engine::SqliteStore>(file));
    GameData::SetTotalPlayerCurrency(321);
    GameData::SetLevelsFinished(4);
    raise(SIGKILL);  // no destructors, no close
    _exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Fails if the child got as far as _exit instead of dying by a signal.
  ASSERT_TRUE(WIFSIGNALED(status));

  engine::Engine game;
  game.SetStore(std::make_unique<engine::SqliteStore>(file));
  EXPECT_EQ(GameData::TotalPlayerCurrency(), 321);
  EXPECT_EQ(GameData::LevelsFinished(), 4);
  fs::remove_all(dir);
}

// A second copy of the game still on level 1 wins it after the first got to
// level 2: progress stays at 2, and reads so in the copy that wrote 1.
TEST(GameDataDurabilityTest, AStaleSecondGameDoesNotSetProgressBack) {
  fs::path dir = fs::temp_directory_path() / ("pourfall-stale-progress-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::path file = dir / "player.db";
  engine::SqliteStore ahead(file);
  engine::Engine game;
  game.SetStore(std::make_unique<engine::SqliteStore>(file));

  GameData::SetLevelsFinished(1);
  GameData::SetTotalPlayerCurrency(50);
  ahead.SetInt("totalplayercurrency", 20);  // spent in the other copy
  ahead.RaiseInt("LevelsFinishedKey", 2);
  GameData::SetLevelsFinished(1);
  EXPECT_EQ(ahead.GetInt("LevelsFinishedKey"), 2);
  EXPECT_EQ(GameData::LevelsFinished(), 2);
  EXPECT_EQ(GameData::TotalPlayerCurrency(), 20) << "currency is spent, so it is not kept at its highest";

  GameData::OverwriteLevelsFinished(0);  // a developer stepping back
  EXPECT_EQ(ahead.GetInt("LevelsFinishedKey"), 0);
  game.SetStore(nullptr);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pourfall
