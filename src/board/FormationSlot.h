#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace pourfall {

class PlayerTile;

// A cell that can hold one tile; the tile is attached by becoming its child.
class FormationSlot : public engine::Component {
 public:
  PlayerTile* AttachedTile() const;
  bool IsEmpty() const { return AttachedTile() == nullptr; }
  bool IsFilled() const { return !IsEmpty(); }

  // Destroys a tile already attached, then makes `tile` a child, keeping its world position.
  void AttachTile(PlayerTile* tile);
  // Moves the attached tile to the scene root at once (keeping its world position).
  void DetachTile();

 protected:
  void OnCreate() override;

 private:
  // The board asks every slot for its tile many times a frame; the answer
  // only changes with the slot's subtree.
  mutable uint64_t _seenVersion = 0;
  mutable PlayerTile* _seenTile = nullptr;
};

}  // namespace pourfall
