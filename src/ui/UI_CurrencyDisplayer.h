/*
 * Declares a label component that mirrors the player's stored currency, refreshed by notification
 * rather than every frame.
 */
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Notification.h"

namespace engine {
class TextLabel;
}

namespace pourfall {

// The stored currency.
class UI_CurrencyDisplayer : public engine::Component {
 public:
  // Authored.
  engine::TextLabel* textMesh = nullptr;

  void UpdateText();

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

 private:
  // Filled in OnEnable and cleared in OnDisable.
  std::vector<engine::Subscription> _subscriptions;
};

}  // namespace pourfall
