/*
 * Checks that tile rewards reach both the stored currency and the tally of the current level.
 * Tests start a level, pay through that scene's CurrencyRewardsManager or raise the collected
 * event, and compare the results. They cover a lost level and its retry, sums at the 32-bit
 * limits, and a save that a second store writes to between this game's read and its write. The
 * tally ends with its manager, while the stored currency outlives the scene.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/DataDir.h"
#include "engine/store/SqliteStore.h"

#include "../ui/LevelSceneFixture.h"
#include "engine/store/StoreService.h"

namespace pourfall {
namespace {

class CurrencyRewardsTest : public testing::LevelSceneFixture {
 protected:
  // Looks Instance up on each call, so after a scene reload it yields the new manager. Use it only
  // once StartLevel has run.
  CurrencyRewardsManager& Manager() { return *CurrencyRewardsManager::Instance; }
};

TEST_F(CurrencyRewardsTest, EveryHandlerPaysItsAmountIntoStoreAndTally) {
  // Four different amounts, so a handler that reads the wrong setting gives a wrong sum: the store
  // goes 12, 15, 20, 27, 34 and the tally 2, 5, 10, 17, 24.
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
  // Subscribed after the starting balance is set, so that write is not among the five counted.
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
  // Fifty are required and five collected, so the goal is still open when the last move is spent.
  level().RequiredColors = {Forced(50, color(0))};
  GameManager& m = StartLevel();
  for (int i = 0; i < 5; ++i) NormalTile::OnCollected.Raise(Bottle(color(0)));
  EXPECT_EQ(GameData::TotalPlayerCurrency(), 5);
  EXPECT_EQ(Manager().CurrencyEarnedThisLevel(), 5u);

  m.SetRemainingMoves(1);
  PlayMove();
  ASSERT_EQ(m.State, Enums::GameState::Failed) << "5 is below the price: the level is lost";
  // Turns null when its manager is destroyed, which shows that the zero tally below comes from a
  // new one.
  engine::Ref<CurrencyRewardsManager> first(&Manager());
  host.Seconds(assets.config.DelayAfterLose + 0.1);
  host.engine().FindObjectOfType<LoseScreen>()->TryAgainPressed();
  host.Seconds(0.6);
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
  // The store must clamp 2147483646 + 4294967295, while the tally lands exactly on its limit; the
  // second payment is what pushes the tally past it.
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

// This game's view of a save another game also plays from: whenever this game
// reads the currency, the other one pays into the same file.
class SharedSave final : public engine::KeyValueStore {
 public:
  explicit SharedSave(const std::filesystem::path& file) : mine_(file), other_(file) {}
  mutable int otherPaid = 0;

 private:
  static constexpr std::string_view kCurrency = "totalplayercurrency";

  std::optional<int> Find(std::string_view key) const override {
    std::optional<int> value;
    // Read before the other game pays, so the caller gets a stale value. With 20 in the file, 20
    // is returned and the file moves to 25: writing back 20 + 1 would lose the 5, while adding 1
    // gives 26.
    if (mine_.HasKey(key)) value = mine_.GetInt(key);
    if (key == kCurrency) {
      other_.SetInt(kCurrency, other_.GetInt(kCurrency) + 5);
      otherPaid += 5;
    }
    return value;
  }
  void Store(std::string_view key, int value) override { mine_.SetInt(key, value); }
  void Add(std::string_view key, int64_t delta) override { mine_.AddInt(key, delta); }
  void Raise(std::string_view key, int value) override { mine_.RaiseInt(key, value); }
  void Erase(std::string_view key) override { mine_.DeleteKey(key); }
  void EraseAll() override { mine_.DeleteAll(); }

  engine::SqliteStore mine_;
  // A second store on the same file, mutable because the const Find writes through it.
  mutable engine::SqliteStore other_;
};

TEST_F(CurrencyRewardsTest, TwoGamesOnOneSaveKeepEveryPayment) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pourfall-shared-save-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  const std::filesystem::path file = engine::StorePath(dir);
  auto save = std::make_unique<SharedSave>(file);
  // Taken before the move, which leaves save empty; not to be used once SetStore(nullptr) has run.
  SharedSave& shared = *save;
  host.engine().SetStore(std::move(save));
  StartLevel();
  const int otherBefore = shared.otherPaid;
  for (int i = 0; i < 10; ++i) Manager().NormalTileReward();

  // Read through a fresh store, since reading through shared would pay in another 5.
  EXPECT_EQ(engine::SqliteStore(file).GetInt("totalplayercurrency"), 10 + shared.otherPaid)
      << "the other game paid " << shared.otherPaid - otherBefore << " while this one collected";
  host.engine().SetStore(nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pourfall
