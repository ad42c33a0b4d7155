#pragma once

#include <array>
#include <string>

#include "bombs/BombTile.h"

namespace pourfall {

// Fires four rockets, up, left, down and right, every time it is hit: it
// keeps no exploded flag, and its rockets always set other bombs off.
class CrossBombTile : public BombTile {
 public:
  // Authored.
  std::string rocketPrefab;

  void TakeDamage() override { Explode(); }
  void Explode();
  BombClass Class() const override { return BombClass::Cross; }
  std::optional<TileKindId> KindId() const override { return TileKindId::CrossBombTile; }
  int TilesInReach(const TileFormation& formation) const override;

 private:
  std::array<float, 4> _rocketZDirections{0, 90, 180, 270};
};

}  // namespace pourfall
