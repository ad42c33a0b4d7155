#pragma once

#include "engine/core/Component.h"
#include "engine/core/Notification.h"

namespace pourfall {

class GameManager;

// The out-of-moves offer: buy extra moves with currency, or retry.
class FailScreen : public engine::Component {
 public:
  static inline engine::Notification<> OnBuySucceeded;

  void Initialize(GameManager* manager) { _gameManager = manager; }

 private:
  GameManager* _gameManager = nullptr;
};

}  // namespace pourfall
