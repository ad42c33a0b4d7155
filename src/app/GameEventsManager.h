#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Notification.h"

namespace pourfall {

class AnalyticsService;
class LevelState;

// Turns the level's notifications into analytics messages: game started,
// game finished (won, lost, restarted) and a few named custom events. It only
// listens; whether anything is kept is the analytics service's business.
class GameEventsManager : public engine::Component {
 public:
  static constexpr const char* LevelNumberEventName = "Level_No";

  std::string LevelNo() const;
  uint32_t EarnedThisLevel() const;

  void LogGameStarted(LevelState* manager);
  void LogGameLost();
  void LogGameWon();
  void LogLevelRestart();
  void LogWinScreenAppeared();
  void LogBuyExtraPopupAppeared();
  void LogBuyExtraPopupRetried();
  void LogBuyExtraPopupBought();
  void LogUselessClicks();
  void LogBombCreated();
  void LogBombExploded();
  void LogTilesRemainingAtFinish();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  AnalyticsService& Service();
  int32_t LevelNumber() const;
  // A custom event with "Level_No" first and, when given, "Amount".
  void LogLevelEvent(const char* name);
  template <class T>
  void LogAmountEvent(const char* name, T amount);

  LevelState* _manager = nullptr;
  std::vector<engine::Subscription> _subscriptions;
};

}  // namespace pourfall
