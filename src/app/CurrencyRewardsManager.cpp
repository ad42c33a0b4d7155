/*
 * Turns notifications about collected tiles into currency, with the amounts read from the running
 * level's config. Subscriptions made on enable last until disable. The game-started notification
 * has to supply the level state first, because the reward methods do nothing without it. Every
 * reward ends in Pay, which feeds both the stored total and the level's tally.
 */
#include "app/CurrencyRewardsManager.h"

#include <algorithm>
#include <limits>

#include "board/NormalTile.h"
#include "level/GameData.h"
#include "level/LevelState.h"
#include "tiles/BringToBottomTile.h"
#include "tiles/GlassTile.h"
#include "tiles/InfinityTile.h"
#include "tiles/MultiLevelTile.h"

namespace pourfall {

void CurrencyRewardsManager::OnEnable() {
  // The notification's own argument is ignored: the state is read from LevelState::Instance, which
  // must be set by the time this is raised.
  _subscriptions.push_back(
      LevelState::OnGameStarted.Subscribe([this](GameManager*) { Initialize(LevelState::Instance); }));
  _subscriptions.push_back(NormalTile::OnCollected.Subscribe([this](NormalTile*) { NormalTileReward(); }));
  _subscriptions.push_back(
      MultiLevelTile::OnLevelCompleted.Subscribe([this](MultiLevelTile*) { MultiLevelTileReward(); }));
  _subscriptions.push_back(GlassTile::OnCollected.Subscribe([this](GlassTile*) { GlassTileReward(); }));
  _subscriptions.push_back(InfinityTile::OnCollected.Subscribe([this](InfinityTile*) { InfinityTileReward(); }));
  _subscriptions.push_back(
      BringToBottomTile::OnCollected.Subscribe([this](BringToBottomTile*) { BringToBottomTileReward(); }));
  // Multi-colour tiles pay nothing. The other special tiles' notifications
  // subscribe their handlers here as those tiles land.
}

// The handlers capture this object, so their subscriptions must not outlast the time it is
// enabled.
void CurrencyRewardsManager::OnDisable() { _subscriptions.clear(); }

void CurrencyRewardsManager::Initialize(LevelState* gameManager) { _gameManager = gameManager; }

void CurrencyRewardsManager::NormalTileReward() {
  if (_gameManager) Pay(_gameManager->Config().CurrencyForNormalTile);
}
void CurrencyRewardsManager::MultiLevelTileReward() {
  if (_gameManager) Pay(_gameManager->Config().CurrencyForLevelTile);
}
void CurrencyRewardsManager::InfinityTileReward() {
  if (_gameManager) Pay(_gameManager->Config().CurrencyForInfinityTile);
}
void CurrencyRewardsManager::BringToBottomTileReward() {
  if (_gameManager) Pay(_gameManager->Config().CurrencyForBringToBottomTile);
}
void CurrencyRewardsManager::GlassTileReward() {
  if (_gameManager) Pay(_gameManager->Config().CurrencyForBringToBottomTile);
}

void CurrencyRewardsManager::Pay(uint32_t amount) {
  GameData::AddTotalPlayerCurrency(amount);
  // The sum is taken in 64 bits so the limit can be applied before narrowing: a tally of
  // 4294967290 plus 10 gives 4294967300 and is kept as 4294967295, where a 32-bit sum would wrap
  // to 4.
  uint64_t tally = static_cast<uint64_t>(_currencyEarnedThisLevel) + amount;
  _currencyEarnedThisLevel = static_cast<uint32_t>(std::min<uint64_t>(tally, std::numeric_limits<uint32_t>::max()));
}

}  // namespace pourfall
