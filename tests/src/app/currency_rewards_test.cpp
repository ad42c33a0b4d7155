#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "../ui/LevelSceneFixture.h"

namespace pourfall {
namespace {

class CurrencyRewardsTest : public testing::LevelSceneFixture {
 protected:
  CurrencyRewardsManager& Manager() { return *CurrencyRewardsManager::Instance; }
};

TEST_F(CurrencyRewardsTest, EveryHandlerPaysItsAmountIntoStoreAndTally) {
  assets.config.CurrencyForNormalTile = 2;
  assets.config.CurrencyForLevelTile = 3;
  assets.config.CurrencyForInfinityTile = 5;
  assets.config.CurrencyForBringToBottomTile = 7;
  struct Case {
    const char* handler;
    void (CurrencyRewardsManager::*pay)();
    int amount;
  };
  const Case cases[] = {
      {"normal", &CurrencyRewardsManager::NormalTileReward, 2},
      {"layer", &CurrencyRewardsManager::MultiLevelTileReward, 3},
      {"infinity", &CurrencyRewardsManager::InfinityTileReward, 5},
      {"bring to bottom", &CurrencyRewardsManager::BringToBottomTileReward, 7},
      {"glass pays the bring-to-bottom amount", &CurrencyRewardsManager::GlassTileReward, 7},
  };
  GameData::SetTotalPlayerCurrency(10);
  StartLevel();
  int labelUpdates = 0;
  auto sub = GameData::OnCurrencyChanged.Subscribe([&] { ++labelUpdates; });
  int stored = 10;
  uint32_t tally = 0;
  for (const Case& c : cases) {
    (Manager().*c.pay)();
    stored += c.amount;
    tally += static_cast<uint32_t>(c.amount);
    EXPECT_EQ(GameData::TotalPlayerCurrency(), stored) << c.handler;
    EXPECT_EQ(Manager().CurrencyEarnedThisLevel(), tally) << c.handler;
  }
  EXPECT_EQ(labelUpdates, 5) << "every payment is a write the label hears";
}

TEST_F(CurrencyRewardsTest, CollectedBottlesStayBankedAfterALossAndTheNextAttemptStartsAtZero) {
  GameData::SetTotalPlayerCurrency(0);
  level().RequiredColors = {Forced(50, color(0))};
  GameManager& m = StartLevel();
  for (int i = 0; i < 5; ++i) NormalTile::OnCollected.Raise(Bottle(color(0)));
  EXPECT_EQ(GameData::TotalPlayerCurrency(), 5);
  EXPECT_EQ(Manager().CurrencyEarnedThisLevel(), 5u);

  m.SetRemainingMoves(1);
  PlayMove();
  ASSERT_EQ(m.State, Enums::GameState::Failed) << "5 is below the price: the level is lost";
  engine::Ref<CurrencyRewardsManager> first(&Manager());
  host.Seconds(assets.config.DelayAfterLose + 0.6);
  ASSERT_FALSE(first) << "the level scene was loaded again";
  ASSERT_NE(CurrencyRewardsManager::Instance, nullptr);
  EXPECT_EQ(Manager().CurrencyEarnedThisLevel(), 0u);
  EXPECT_EQ(GameData::TotalPlayerCurrency(), 5);
}

TEST_F(CurrencyRewardsTest, SumsSaturateAtTheThirtyTwoBitLimits) {
  constexpr int kMax = std::numeric_limits<int32_t>::max();
  assets.config.CurrencyForNormalTile = std::numeric_limits<uint32_t>::max();
  GameData::SetTotalPlayerCurrency(kMax - 1);
  StartLevel();
  Manager().NormalTileReward();
  EXPECT_EQ(GameData::TotalPlayerCurrency(), kMax);
  EXPECT_EQ(Manager().CurrencyEarnedThisLevel(), std::numeric_limits<uint32_t>::max());
  Manager().NormalTileReward();
  EXPECT_EQ(GameData::TotalPlayerCurrency(), kMax);
  EXPECT_EQ(Manager().CurrencyEarnedThisLevel(), std::numeric_limits<uint32_t>::max());

  GameData::SetTotalPlayerCurrency(std::numeric_limits<int32_t>::min());
  assets.config.CurrencyForNormalTile = 1;
  Manager().NormalTileReward();
  EXPECT_EQ(GameData::TotalPlayerCurrency(), std::numeric_limits<int32_t>::min() + 1) << "a debt still pays off";
}

}  // namespace
}  // namespace pourfall
