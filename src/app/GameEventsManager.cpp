/*
 * Reports what happens in a level to the analytics service. The game-started handler keeps the
 * LevelState, and later messages read the level number, goals, moves and counters from it, while
 * earned currency comes from the CurrencyRewardsManager. Start and finish messages carry the level
 * number as text; custom events carry it as an integer. When a source is absent the handlers send
 * a fallback value rather than staying silent.
 */
#include "app/GameEventsManager.h"

#include "app/AnalyticsService.h"
#include "app/CurrencyRewardsManager.h"
#include "app/InteractionsCounter.h"
#include "engine/core/Engine.h"
#include "level/LevelState.h"
#include "ui/BuyExtraCards.h"
#include "ui/GameCanvas.h"
#include "ui/WinScreen.h"

namespace pourfall {

void GameEventsManager::OnEnable() {
  // The order matters: a won level's game-finished message comes before its custom events.
  _subscriptions.push_back(
      LevelState::OnGameStarted.Subscribe([this](GameManager*) { LogGameStarted(LevelState::Instance); }));
  _subscriptions.push_back(LevelState::OnGameLost.Subscribe([this] { LogGameLost(); }));
  _subscriptions.push_back(LevelState::OnGameWon.Subscribe([this] { LogGameWon(); }));
  _subscriptions.push_back(LevelState::OnLevelRestarted.Subscribe([this] { LogLevelRestart(); }));
  _subscriptions.push_back(WinScreen::OnSpawned.Subscribe([this] { LogWinScreenAppeared(); }));
  _subscriptions.push_back(BuyExtraCards::OnSpawned.Subscribe([this] { LogBuyExtraPopupAppeared(); }));
  _subscriptions.push_back(BuyExtraCards::OnRetryPressed.Subscribe([this] { LogBuyExtraPopupRetried(); }));
  _subscriptions.push_back(BuyExtraCards::OnBuySucceeded.Subscribe([this] { LogBuyExtraPopupBought(); }));
  // Together with the finish message, one win therefore sends five messages: the result and four
  // amounts, each read at the moment its handler runs.
  _subscriptions.push_back(LevelState::OnGameWon.Subscribe([this] { LogUselessClicks(); }));
  _subscriptions.push_back(LevelState::OnGameWon.Subscribe([this] { LogBombCreated(); }));
  _subscriptions.push_back(LevelState::OnGameWon.Subscribe([this] { LogBombExploded(); }));
  _subscriptions.push_back(LevelState::OnGameWon.Subscribe([this] { LogTilesRemainingAtFinish(); }));
}

void GameEventsManager::OnDisable() { _subscriptions.clear(); }

AnalyticsService& GameEventsManager::Service() { return engine().Service<AnalyticsService>(); }

// Gives 0 before the first game start or when the state has no level, so 0 in a message means the
// level was unknown.
int32_t GameEventsManager::LevelNumber() const { return _manager && _manager->Level ? _manager->Level->LevelAsInt : 0; }

std::string GameEventsManager::LevelNo() const { return std::to_string(LevelNumber()); }

uint32_t GameEventsManager::EarnedThisLevel() const {
  return CurrencyRewardsManager::Instance ? CurrencyRewardsManager::Instance->CurrencyEarnedThisLevel() : 0;
}

void GameEventsManager::LogGameStarted(LevelState* manager) {
  _manager = manager;
  Service().GameStarted(LevelNo());
}

void GameEventsManager::LogGameLost() {
  // A loss is scored by the share of goals still open, so higher is worse: 3 of 12 remaining gives
  // 0.25. Without a canvas or any goals the score stays 1, which also keeps the division away from
  // zero.
  float score = 1.0f;
  if (_manager && _manager->GameCanvas && _manager->GameCanvas->TotalGoals() != 0) {
    score = static_cast<float>(_manager->GameCanvas->TotalGoalsRemaining()) /
            static_cast<float>(_manager->GameCanvas->TotalGoals());
  }
  Service().GameFinished(false, score, LevelNo());
}

// A win's score is the currency earned, not a share of goals, so it is on a different scale from a
// loss.
void GameEventsManager::LogGameWon() { Service().GameFinished(true, static_cast<float>(EarnedThisLevel()), LevelNo()); }

void GameEventsManager::LogLevelRestart() {
  // A restart is reported as not won, like a loss, but its score is the currency earned, as for a
  // win.
  Service().GameFinished(false, static_cast<float>(EarnedThisLevel()), LevelNo());
}

void GameEventsManager::LogLevelEvent(const char* name) {
  Service().CustomEvent(name, {{LevelNumberEventName, LevelNumber()}});
}

// The callers name T themselves, so the amount reaches the event as exactly that integer type:
// int32_t for the counters, uint32_t for the moves. The definition can stay in this source file
// because the method is private and its callers are all here.
template <class T>
void GameEventsManager::LogAmountEvent(const char* name, T amount) {
  Service().CustomEvent(name, {{LevelNumberEventName, LevelNumber()}, {"Amount", amount}});
}

void GameEventsManager::LogWinScreenAppeared() { LogLevelEvent("Win_Screen_Appeared"); }
void GameEventsManager::LogBuyExtraPopupAppeared() { LogLevelEvent("Buy_Extra_Appeared"); }
void GameEventsManager::LogBuyExtraPopupRetried() { LogLevelEvent("Buy_Extra_Retried"); }
void GameEventsManager::LogBuyExtraPopupBought() { LogLevelEvent("Buy_Extra_Purchased"); }

void GameEventsManager::LogUselessClicks() {
  // The counter belongs to the level state, so both pointers are checked; the event is sent with 0
  // if either is null.
  const InteractionsCounter* counter = _manager ? _manager->InteractionsCounter : nullptr;
  LogAmountEvent<int32_t>("Useless_Clicks", counter ? counter->UselessClicksAmount() : 0);
}

void GameEventsManager::LogBombCreated() {
  const InteractionsCounter* counter = _manager ? _manager->InteractionsCounter : nullptr;
  LogAmountEvent<int32_t>("Bombs_Created", counter ? counter->BombsCreatedAmount() : 0);
}

void GameEventsManager::LogBombExploded() {
  const InteractionsCounter* counter = _manager ? _manager->InteractionsCounter : nullptr;
  LogAmountEvent<int32_t>("Bombs_Exploded", counter ? counter->BombsExplodedAmount() : 0);
}

void GameEventsManager::LogTilesRemainingAtFinish() {
  // Despite the method's name, the amount is the number of moves left, not tiles.
  LogAmountEvent<uint32_t>("Moves_Remaining", _manager ? _manager->RemainingMoves() : 0u);
}

}  // namespace pourfall
