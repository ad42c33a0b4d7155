#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Notification.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class TextLabel;
}  // namespace engine

namespace pourfall {

class LevelState;

// The out-of-moves offer: buy extra moves with currency, or retry.
class FailScreen : public engine::Component {
 public:
  static inline engine::Notification<> OnBuySucceeded;

  // Authored.
  engine::TextLabel* priceTextMesh = nullptr;
  // What the price buys: "+5 Moves".
  engine::TextLabel* amountTextMesh = nullptr;
  // The parts of the screen that make the offer; shown only when the player can pay.
  std::vector<engine::Ref<engine::Object>> buyExtraVersion;

  void Initialize(LevelState* gameManager);
  // Announces the purchase (the controller applies it), then removes the screen.
  void BuyExtraPressed();
  // Reloads the level scene: the same level again, the currency unchanged.
  void TryAgainPressed();

 private:
  LevelState* _gameManager = nullptr;
};

}  // namespace pourfall
