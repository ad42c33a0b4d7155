/*
 * Announces the win screen, fills its labels at start and reloads the active scene from either
 * button.
 */
#include "ui/WinScreen.h"

#include <string>

#include "app/CurrencyRewardsManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/TextLabel.h"
#include "level/TimeManager.h"

namespace pourfall {

void WinScreen::OnStart() {
  OnSpawned.Raise();
  // Without a rewards manager the label reads "0 Gems Earned".
  uint32_t earned = CurrencyRewardsManager::Instance ? CurrencyRewardsManager::Instance->CurrencyEarnedThisLevel() : 0;
  if (currencyTextMesh) currencyTextMesh->text = std::to_string(earned) + " Gems Earned";
  if (bubblesRemainingTextMesh) bubblesRemainingTextMesh->text = "999999";
}

void WinScreen::NextPressed() {
  // Set before the load, so a paused or slowed time scale is not carried over.
  TimeManager::SetTimeScale(1);
  engine().LoadScene(engine().activeScene().buildIndex());
}

void WinScreen::TryAgainPressed() { NextPressed(); }

}  // namespace pourfall
