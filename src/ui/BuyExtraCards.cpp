/*
 * Shows an amount and a price on a panel and turns its buttons into notifications. Buying is only
 * announced here; no currency or cards change in this code.
 */
#include "ui/BuyExtraCards.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/TextLabel.h"
#include "level/LevelState.h"
#include "ui/FailScreen.h"

namespace pourfall {

void BuyExtraCards::OnEnable() {
  _subscriptions.push_back(FailScreen::OnBuySucceeded.Subscribe([this] { DestroySelf(); }));
  _subscriptions.push_back(LevelState::OnGameWon.Subscribe([this] { DestroySelf(); }));
}

void BuyExtraCards::OnDisable() { _subscriptions.clear(); }

void BuyExtraCards::OnStart() { OnSpawned.Raise(); }

void BuyExtraCards::Initialize(uint32_t cardsAmount, uint32_t price) {
  // Appended rather than "+" + ...: g++ 12 warns falsely on that form.
  if (cardsAmountTextMesh) cardsAmountTextMesh->text = std::string("+").append(std::to_string(cardsAmount));
  if (priceTextMesh) priceTextMesh->text = std::to_string(price);
  // Drops any offset or scale the instance came with, so the panel sits at its parent's origin at
  // full size.
  transform().SetLocalPosition({0, 0, 0});
  transform().SetLocalScale(1);
}

void BuyExtraCards::BuyCardsPressed() {
  // The panel's own notification, distinct from the FailScreen one that OnEnable listens to.
  OnBuySucceeded.Raise();
  DestroySelf();
}

void BuyExtraCards::TryAgainPressed() {
  OnRetryPressed.Raise();
  engine().LoadScene(engine().activeScene().buildIndex());
}

void BuyExtraCards::DestroySelf() { engine().Destroy(&object()); }

}  // namespace pourfall
