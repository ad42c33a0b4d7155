#pragma once

#include "engine/core/Component.h"
#include "engine/core/Notification.h"

namespace engine {
class TextLabel;
}

namespace pourfall {

// Shown after a won level: the currency earned in it and the way on.
class WinScreen : public engine::Component {
 public:
  static inline engine::Notification<> OnSpawned;

  // Authored.
  engine::TextLabel* currencyTextMesh = nullptr;
  engine::TextLabel* bubblesRemainingTextMesh = nullptr;

  // Both reload the level scene, which plays the next level: the win was stored.
  void NextPressed();
  void TryAgainPressed();

 protected:
  void OnStart() override;
};

}  // namespace pourfall
