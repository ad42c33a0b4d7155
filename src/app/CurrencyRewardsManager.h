#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Notification.h"
#include "util/SingletonMB.h"

namespace pourfall {

class LevelState;

// Pays currency for collected tiles into the store at once and keeps the
// level's tally for the win screen. Sums saturate at the 32-bit limits of
// the stored value and of the tally rather than wrapping.
class CurrencyRewardsManager : public SingletonMB<CurrencyRewardsManager> {
 public:
  uint32_t CurrencyEarnedThisLevel() const { return _currencyEarnedThisLevel; }

  void Initialize(LevelState* gameManager);
  void NormalTileReward();
  // One layer of a multi-level tile cleared.
  void MultiLevelTileReward();
  void InfinityTileReward();
  void BringToBottomTileReward();
  // Glasses have no amount of their own: they pay the bring-to-bottom amount.
  void GlassTileReward();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Pay(uint32_t amount);

  LevelState* _gameManager = nullptr;
  uint32_t _currencyEarnedThisLevel = 0;
  std::vector<engine::Subscription> _subscriptions;
};

}  // namespace pourfall
