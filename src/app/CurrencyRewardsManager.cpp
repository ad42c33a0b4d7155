#include "app/CurrencyRewardsManager.h"

#include <algorithm>
#include <limits>

#include "board/NormalTile.h"
#include "level/GameData.h"
#include "level/GameManager.h"

namespace pourfall {

void CurrencyRewardsManager::OnCreate() { Instance = this; }

void CurrencyRewardsManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void CurrencyRewardsManager::OnEnable() {
  _subscriptions.push_back(GameManager::OnGameStarted.Subscribe([this](GameManager* m) { Initialize(m); }));
  _subscriptions.push_back(NormalTile::OnCollected.Subscribe([this](NormalTile*) { NormalTileReward(); }));
  // The special tiles' notifications subscribe their handlers here as those tiles land.
}

void CurrencyRewardsManager::OnDisable() { _subscriptions.clear(); }

void CurrencyRewardsManager::Initialize(GameManager* gameManager) { _gameManager = gameManager; }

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
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  int64_t stored = static_cast<int64_t>(GameData::TotalPlayerCurrency()) + amount;
  GameData::SetTotalPlayerCurrency(static_cast<int>(std::clamp(stored, kMin, kMax)));
  uint64_t tally = static_cast<uint64_t>(_currencyEarnedThisLevel) + amount;
  _currencyEarnedThisLevel = static_cast<uint32_t>(std::min<uint64_t>(tally, std::numeric_limits<uint32_t>::max()));
}

}  // namespace pourfall
