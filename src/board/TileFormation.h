#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Notification.h"

namespace pourfall {

class FormationSlot;
class GameManager;
class NormalTile;
class PlayerTile;

// The level's board: the root of its board template. Its descendants are the
// tiles and the slots that hold the tiles able to fall. Every view is computed
// afresh from the hierarchy, so a tile taken off the board is simply no longer in it.
class TileFormation : public engine::Component {
 public:
  static inline engine::Notification<NormalTile*> OnTileRefilledFromTop;
  static inline engine::Notification<> OnBroughtDownTiles;

  std::vector<PlayerTile*> AllTiles() const;
  std::vector<PlayerTile*> MovableTiles() const;
  std::vector<NormalTile*> NormalTiles() const;
  std::vector<FormationSlot*> Slots() const;
  std::vector<FormationSlot*> EmptySlots() const;
  std::vector<FormationSlot*> FilledSlots() const;

  // Slots under the tiles that can fall, and a colour for every bottle.
  void Initialize(GameManager* manager);
  // A slot at (x, y, 0) under the formation, holding `forTile` when given.
  FormationSlot* SpawnSlot(engine::Vec2 atPos, PlayerTile* forTile);
  // Gravity and refill over the whole board, at once; the falls then animate.
  void BringDownTiles();

  GameManager* manager() const { return _manager; }

 protected:
  void OnStart() override;

 private:
  GameManager* _manager = nullptr;
};

}  // namespace pourfall
