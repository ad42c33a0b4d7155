#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShippedLevelsSuite.h"
#include "app/AutoPlayer.h"
#include "app/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "level/GameData.h"
#include "level/GameManager.h"
#include "level/assets/AssetLoader.h"

namespace pourfall {
namespace {

// The random bot on every shipped level and 20 seeds (fewer under the
// sanitizers: SweepSeeds), with the price of the
// extra moves in the store: no attempt may both be offered extra moves and be
// won. The bot never buys; after an offer the moves still resolving play out,
// and a win that came then would be one the player was asked to pay for.
class OutOfMovesSweep : public ShippedLevelsSuite<::testing::TestWithParam<int>> {
 protected:
  struct Attempt {
    bool offered = false;
    bool won = false;
    bool lost = false;
  };

  static Attempt Play(int level, uint64_t seed) {
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr long kMostFrames = 60 * 600;
    static constexpr long kFramesAfterOffer = 60 * 10;  // more than any move takes to resolve

    engine::EngineOptions options;
    options.seed = seed;
    engine::Engine game(options);
    game.store().SetInt("totalplayercurrency", static_cast<int>(loaded->assets.config.BuyExtraMovesPrice));
    GameData::SetProgressOverride(level - 1);
    RegisterScenes(game, loaded->assets);
    game.LoadSceneNow("Start");

    Attempt a;
    auto wins = GameManager::OnGameWon.Subscribe([&] { a.won = true; });
    auto losses = GameManager::OnGameLost.Subscribe([&] { a.lost = true; });
    AutoPlayer bot(AutoPlayStrategy::Random, seed);
    long sinceOffer = 0;
    for (long frame = 0; frame < kMostFrames && !a.won && !a.lost && sinceOffer < kFramesAfterOffer; ++frame) {
      bot.BeforeFrame(game);
      game.RunFrame(kStep);
      if (GameManager* m = GameManager::Instance; m && m->failScreenInstance()) a.offered = true;
      if (a.offered) ++sinceOffer;
    }
    return a;
  }
};

TEST_P(OutOfMovesSweep, NoAttemptIsBothOfferedExtraMovesAndWon) {
  ASSERT_TRUE(loaded->ok());
  const int level = GetParam();
  int offers = 0, wins = 0;
  for (uint64_t seed = 21; seed < 21 + SweepSeeds(20); ++seed) {
    Attempt a = Play(level, seed);
    EXPECT_FALSE(a.offered && a.won) << "level " << level << " seed " << seed;
    offers += a.offered;
    wins += a.won;
  }
  RecordProperty("offers", offers);
  RecordProperty("wins", wins);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, OutOfMovesSweep, ::testing::Range(1, 38),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace pourfall
