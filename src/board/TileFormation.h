#pragma once

#include <utility>
#include <vector>

#include "board/TileRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Notification.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace pourfall {

class BringToBottomTile;
class FormationSlot;
class LevelState;
class NormalTile;
class PlayerTile;

// The level's board: the root of its board template. Its descendants are the
// tiles and the slots that hold the tiles able to fall. Every view answers as
// a fresh walk of the hierarchy would (the registry walks again whenever the
// board's subtree changed), so a tile taken off the board is simply no longer in it.
class TileFormation : public engine::Component {
 public:
  static inline engine::Notification<NormalTile*> OnTileRefilledFromTop;
  static inline engine::Notification<> OnBroughtDownTiles;

  std::vector<PlayerTile*> AllTiles() const;
  std::vector<PlayerTile*> MovableTiles() const;
  std::vector<NormalTile*> NormalTiles() const;
  // The board's tiles of one kind, in hierarchy order.
  template <class T>
  std::vector<T*> TilesOfKind() const {
    return Registry().OfKind<T>();
  }
  std::vector<FormationSlot*> Slots() const;
  std::vector<FormationSlot*> EmptySlots() const;
  std::vector<FormationSlot*> FilledSlots() const;
  // Tiles that never fall (static, or bigger than one cell): they stop falls
  // and refills in the columns they cover.
  std::vector<PlayerTile*> BlockingTiles() const;

  // Slots under the tiles that can fall, and a colour for every bottle.
  void Initialize(LevelState* manager);
  // A slot at (x, y, 0) under the formation, holding `forTile` when given.
  FormationSlot* SpawnSlot(engine::Vec2 atPos, PlayerTile* forTile);
  // Gravity and refill over the whole board, at once; the falls then animate.
  // Empty cells open to the top, or roofed by a tile that is never removed
  // (refilled from just below it), take new bottles; cells under a blocking
  // tile that will go wait for it. Raises OnTileRefilledFromTop per new
  // bottle, then OnBroughtDownTiles.
  void BringDownTiles();
  // An egg leaving the bottom of its column: gravity closes its gap
  // kBringDownDelay seconds later, whether or not a pour runs.
  void BringDownTiles(BringToBottomTile* egg);
  static constexpr float kBringDownDelay = 0.1f;
  // The lowest empty slot below `slot` in its column (x within 0.1) that a
  // tile falling from `slot` reaches without passing a blocking tile; null if none.
  FormationSlot* GetLowestEmptySlotUnderneath(FormationSlot* slot) const;
  // The lowest blocking tile above `at` that covers its x; null when the
  // cell is open to the top.
  PlayerTile* RoofOver(engine::Vec3 at) const;
  // Empty slots on every cell a destroyed blocking tile covered, for the next pass to fill.
  void CheckIfSpawnSlotsBehind(PlayerTile* tile);

  // A tile's fall: after `delay` seconds, from where the tile is then (which
  // replaces `startPos`, so an interrupted fall goes on from where it stopped)
  // to `endPos` in `speed` seconds; 0 jumps. Ends quietly if the tile goes.
  engine::Routine Co_MoveTile(engine::Ref<PlayerTile> tile, engine::Vec3 startPos, engine::Vec3 endPos, float speed,
                              float delay);

  LevelState* manager() const { return _manager; }
  // Some tile is still on its way down to its slot.
  bool TilesFalling() const;

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

 private:
  struct Snapshot;  // the board's slots and blocking tiles, read once per pass
  Snapshot TakeSnapshot() const;
  void BringDownColumn(const Snapshot& board, size_t column);
  void StartFall(PlayerTile* tile, engine::Vec3 endPos, float delay);
  engine::Routine Co_BringDownTilesAfter(float delay);

  TileRegistry& Registry() const;

  mutable TileRegistry _registry;
  LevelState* _manager = nullptr;
  engine::Subscription _onTileDestroyed;
  engine::Subscription _onEggCollected;
  // The running fall of each tile, so a newer fall replaces an older one.
  std::vector<std::pair<engine::Ref<PlayerTile>, engine::RoutineHandle>> _falls;
};

}  // namespace pourfall
