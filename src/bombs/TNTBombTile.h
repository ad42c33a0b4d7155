#pragma once

#include <vector>

#include "bombs/BombTile.h"
#include "engine/physics/Collider2D.h"

namespace pourfall {

// A square blast: every tile whose box reaches into the axis-aligned square
// of side `range` around the bomb is hit once, in the same call. A box that
// only touches the square's edge is outside it, so with 1 x 1 cells and
// `range` 3 the blast is the 3 x 3 cells around the bomb.
class TNTBombTile : public BombTile {
 public:
  static inline engine::Notification<TNTBombTile*> OnExplodedTNT;

  // Boxes must reach this far past the square's edge to be inside (world units).
  static constexpr float kEdgeTolerance = 0.001f;

  // Authored: the side of the square, in world units.
  float range = 3;

  void TakeDamage() override;
  BombClass Class() const override { return BombClass::TNT; }
  std::optional<TileKindId> KindId() const override { return TileKindId::TNTBombTile; }
  int TilesInReach(const TileFormation& formation) const override;

  // Whether a box lies inside the square around `center`, more than touching it.
  bool Inside(const engine::Bounds2D& box, engine::Vec2 center) const;

 private:
  bool _alreadyTriggered = false;
  std::vector<engine::Collider2D*> _overlaps;
};

}  // namespace pourfall
