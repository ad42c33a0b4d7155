/*
 * Fills in the offer from the level's config and the player's currency, then either announces a
 * purchase or reloads the scene.
 */
#include "ui/FailScreen.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/TextLabel.h"
#include "level/GameData.h"
#include "level/LevelState.h"
#include "level/TimeManager.h"

namespace pourfall {

void FailScreen::Initialize(LevelState* gameManager) {
  _gameManager = gameManager;
  const bool configured = gameManager && gameManager->config;
  uint32_t price = configured ? gameManager->Config().BuyExtraMovesPrice : 0;
  uint32_t amount = configured ? gameManager->Config().BuyExtraMovesAmount : 0;
  // Both sides are widened to signed 64 bits so the comparison never mixes signed with unsigned. A
  // balance equal to the price is enough.
  bool canPay = static_cast<int64_t>(GameData::TotalPlayerCurrency()) >= static_cast<int64_t>(price);
  for (const auto& part : buyExtraVersion) {
    if (part) part->SetActive(canPay);
  }
  if (priceTextMesh) priceTextMesh->text = std::to_string(price);
  if (amountTextMesh) {
    amountTextMesh->text = std::string("+").append(std::to_string(amount)).append(amount == 1 ? " Move" : " Moves");
  }
}

void FailScreen::BuyExtraPressed() {
  OnBuySucceeded.Raise();
  engine().Destroy(&object());
}

void FailScreen::TryAgainPressed() {
  // Set before the reload so the retry runs at normal speed whatever scale was in force.
  TimeManager::SetTimeScale(1);
  engine().LoadScene(engine().activeScene().buildIndex());
}

}  // namespace pourfall
