/*
 * Fills in the texts of the won level once, at start; either button then sets the time scale back
 * to 1 and reloads the active scene.
 */
#include "ui/WinScreen.h"

#include <string>

#include "app/CurrencyRewardsManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/TextLabel.h"
#include "level/LevelState.h"
#include "level/TimeManager.h"

namespace pourfall {

void WinScreen::OnStart() {
  // Listeners run before the labels below are written.
  OnSpawned.Raise();
  // Without a rewards manager the amount counts as 0 and the line is still written.
  uint32_t earned = CurrencyRewardsManager::Instance ? CurrencyRewardsManager::Instance->CurrencyEarnedThisLevel() : 0;
  if (currencyTextMesh) currencyTextMesh->text = std::to_string(earned) + " Gems Earned";
  if (bubblesRemainingTextMesh) {
    uint32_t moves = LevelState::Instance ? LevelState::Instance->RemainingMoves() : 0;
    bubblesRemainingTextMesh->text = MovesToSpareText(moves);
  }
}

std::string WinScreen::MovesToSpareText(uint32_t moves) {
  if (moves == 0) return "Won on the last move!";
  return std::to_string(moves) + (moves == 1 ? " move to spare" : " moves to spare");
}

void WinScreen::NextPressed() {
  TimeManager::SetTimeScale(1);
  engine().LoadScene(engine().activeScene().buildIndex());
}

void WinScreen::TryAgainPressed() { NextPressed(); }

}  // namespace pourfall
