#pragma once

#include <cstdint>
#include <string>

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
  // The moves the level was won with to spare.
  engine::TextLabel* bubblesRemainingTextMesh = nullptr;

  // "3 moves to spare", "1 move to spare", or, for none, "Won on the last move!".
  static std::string MovesToSpareText(uint32_t moves);

  // Both reload the level scene, which plays the next level: the win was stored.
  void NextPressed();
  void TryAgainPressed();

 protected:
  void OnStart() override;
};

}  // namespace pourfall
