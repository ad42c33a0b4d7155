#pragma once

#include "engine/core/Component.h"
#include "engine/core/Notification.h"

namespace engine {
class Collider2D;
}

namespace pourfall {

class NormalTile;

// What the drag-to-connect mode adds to every bottle: while the pointer rests
// near the bottle's middle, it says so every frame.
class CoinTileTouchableArea : public engine::Component {
 public:
  // Board distance from the bottle's centre within which the pointer counts:
  // only the middle reacts, so a drag along a row does not catch the rows beside it.
  static constexpr float kReach = 0.35f;

  static inline engine::Notification<NormalTile*> OnMouseEntered;

  NormalTile* associatedCoinTile = nullptr;

  void OnPointerOver() override;

 protected:
  void OnCreate() override;

 private:
  engine::Collider2D* _collider = nullptr;
};

}  // namespace pourfall
