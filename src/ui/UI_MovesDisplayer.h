/*
 * Declares a label component for the move count whose colour switches at an authored threshold.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Notification.h"

namespace engine {
class TextLabel;
}

namespace pourfall {

// The remaining moves, turning fewLeftColor at or below whatIsFew.
class UI_MovesDisplayer : public engine::Component {
 public:
  // Authored.
  engine::TextLabel* textMesh = nullptr;
  engine::Color fewLeftColor{1, 0, 0, 1};
  engine::Color normalColor{1, 1, 1, 1};
  // Inclusive: 3 moves already use fewLeftColor, 4 do not. A negative value keeps normalColor at
  // every count, even 0.
  int32_t whatIsFew = 3;

  void UpdateText();

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

 private:
  std::vector<engine::Subscription> _subscriptions;
};

}  // namespace pourfall
