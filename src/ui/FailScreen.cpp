#include "ui/FailScreen.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/TextLabel.h"
#include "level/GameData.h"
#include "level/GameManager.h"
#include "level/TimeManager.h"

namespace pourfall {

void FailScreen::Initialize(GameManager* gameManager) {
  _gameManager = gameManager;
  uint32_t price = gameManager && gameManager->config ? gameManager->Config().BuyExtraMovesPrice : 0;
  bool canPay = static_cast<int64_t>(GameData::TotalPlayerCurrency()) >= static_cast<int64_t>(price);
  for (const auto& part : buyExtraVersion) {
    if (part) part->SetActive(canPay);
  }
  if (priceTextMesh) priceTextMesh->text = std::to_string(price);
}

void FailScreen::BuyExtraPressed() {
  OnBuySucceeded.Raise();
  engine().Destroy(&object());
}

void FailScreen::TryAgainPressed() {
  TimeManager::SetTimeScale(1);
  engine().LoadScene(engine().activeScene().buildIndex());
}

}  // namespace pourfall
