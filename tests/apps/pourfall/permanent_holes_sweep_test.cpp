#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ShippedLevelsSuite.h"
#include "app/AutoPlayer.h"
#include "app/Scenes.h"
#include "board/CollectionHandler.h"
#include "board/PermanentHoles.h"
#include "board/PlayerTile.h"
#include "board/TileFormation.h"
#include "engine/core/Engine.h"
#include "level/GameData.h"
#include "level/GameManager.h"
#include "level/assets/AssetLoader.h"

namespace pourfall {
namespace {

// The greedy bot plays every shipped level whose board holds a tile that is
// never removed, a few seeds each (SweepSeeds), to the level's end: once
// each move has resolved, and when the level is decided, no empty cell is
// left under such a tile. (A bottle collected beside a camera used to leave its cell empty
// for good.)
class PermanentHolesSweep : public ShippedLevelsSuite<::testing::Test> {
 protected:
  struct Attempt {
    std::string levelId;
    bool hasStayingTile = false;
    bool ended = false;
    size_t moves = 0;
    size_t worstAfterAMove = 0;  // the most holes any resolved move left
    size_t atTheEnd = 0;
  };

  static Attempt Play(int level, uint64_t seed) {
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr long kMostFrames = 60 * 600;

    engine::EngineOptions options;
    options.seed = seed;
    engine::Engine game(options);
    GameData::SetProgressOverride(level - 1);
    RegisterScenes(game, loaded->assets);
    game.LoadSceneNow("Start");

    Attempt a;
    auto holes = [] { return CountPermanentHoles(*GameManager::Instance->Formation); };
    auto finished = CollectionHandler::OnCollectionFinished.Subscribe([&] {
      ++a.moves;
      // A later move still pouring has its bottles off the board: only a board with none is settled.
      auto* handler = game.FindObjectOfType<CollectionHandler>();
      if (handler && handler->IsResolving()) return;
      a.worstAfterAMove = std::max(a.worstAfterAMove, holes());
    });
    auto end = [&] { a.ended = true; };
    auto wins = GameManager::OnGameWon.Subscribe(end);
    auto losses = GameManager::OnGameLost.Subscribe(end);
    AutoPlayer bot(AutoPlayStrategy::Greedy, seed);
    bool looked = false;
    for (long frame = 0; frame < kMostFrames; ++frame) {
      if (!a.ended) bot.BeforeFrame(game);
      game.RunFrame(kStep);
      GameManager* m = GameManager::Instance;
      if (!m || !m->Formation) continue;
      if (!looked) {
        looked = true;
        a.levelId = m->Level->id;
        const std::vector<PlayerTile*> tiles = m->Formation->AllTiles();
        a.hasStayingTile = std::any_of(tiles.begin(), tiles.end(), [](PlayerTile* t) { return t->IsNeverRemoved(); });
        if (!a.hasStayingTile) break;
      }
      // Out of moves with the offer up: the bot never buys, so the level ends here.
      if (m->failScreenInstance()) a.ended = true;
      // A win can be decided while a later move still pours: its gravity comes after.
      auto* handler = game.FindObjectOfType<CollectionHandler>();
      if (a.ended && !(handler && handler->IsResolving())) {
        a.atTheEnd = holes();
        break;
      }
    }
    return a;
  }
};

TEST_F(PermanentHolesSweep, NoCellUnderATileThatStaysIsLeftEmpty) {
  ASSERT_TRUE(loaded->ok());
  std::vector<std::string> played;
  for (int level = 1; level <= loaded->assets.levels.TotalLevelsCount(); ++level) {
    for (uint64_t seed = 1; seed <= SweepSeeds(3); ++seed) {
      Attempt a = Play(level, seed);
      if (!a.hasStayingTile) break;
      if (seed == 1) played.push_back(a.levelId);
      EXPECT_TRUE(a.ended) << "level " << level << " seed " << seed;
      EXPECT_GT(a.moves, 0u) << "level " << level << " seed " << seed;
      EXPECT_EQ(a.worstAfterAMove, 0u) << "level " << level << " seed " << seed;
      EXPECT_EQ(a.atTheEnd, 0u) << "level " << level << " seed " << seed;
    }
  }
  std::string list;
  for (const std::string& id : played) list += id + " ";
  RecordProperty("levels", list);
  EXPECT_NE(std::find(played.begin(), played.end(), "017"), played.end()) << list;
}

}  // namespace
}  // namespace pourfall
