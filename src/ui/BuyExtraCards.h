#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Notification.h"

namespace engine {
class TextLabel;
}

namespace pourfall {

// A second extra-moves panel; the level never shows it by itself. It goes
// away when a purchase succeeds on the fail screen or the level is won.
class BuyExtraCards : public engine::Component {
 public:
  static inline engine::Notification<> OnSpawned;
  static inline engine::Notification<> OnBuySucceeded;
  static inline engine::Notification<> OnRetryPressed;

  // Authored.
  engine::TextLabel* cardsAmountTextMesh = nullptr;
  engine::TextLabel* priceTextMesh = nullptr;

  void Initialize(uint32_t cardsAmount, uint32_t price);
  void BuyCardsPressed();
  void TryAgainPressed();
  void DestroySelf();

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

 private:
  std::vector<engine::Subscription> _subscriptions;
};

}  // namespace pourfall
