#pragma once

#include "board/SpecialTile.h"
#include "engine/core/Notification.h"

namespace pourfall {

class NormalTile;
class TileCollectEffect;

// A goal tile that is never used up: every hit (a bottle collected right next
// to it, or any bomb effect reaching it) plays its effect and counts one
// collection, and the tile stays for the next one.
class InfinityTile : public SpecialTile {
 public:
  static inline engine::Notification<InfinityTile*> OnCollected;

  // The effect on the tile's own object, taken on creation.
  TileCollectEffect* collectEffect = nullptr;

  void CheckIfCollectedNeighbour(NormalTile* tileCollected);
  void TakeDamage() override;
  bool IsNeverRemoved() const override { return true; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription _onBottleCollected;
};

// The kinds add nothing: they are classes of their own so that goals, counts
// and tutorials can tell them apart.
class CameraTile : public InfinityTile {
 public:
  std::optional<TileKindId> KindId() const override { return TileKindId::CameraTile; }
};

class BirdhouseTile : public InfinityTile {
 public:
  std::optional<TileKindId> KindId() const override { return TileKindId::BirdhouseTile; }
};

class HeliumTankTile : public InfinityTile {
 public:
  std::optional<TileKindId> KindId() const override { return TileKindId::HeliumTankTile; }
};

}  // namespace pourfall
