/*
 * Sets off the cross bomb, which leaves the board, fires its rockets and destroys itself, and
 * estimates how many tiles they would reach.
 */
#include "bombs/CrossBombTile.h"

#include "effects/TileCollectEffect.h"
#include "engine/core/Engine.h"

namespace pourfall {
namespace {
constexpr float kRocketHalf = 0.2f;  // the rockets' hit radius, for the reach estimate
}

void CrossBombTile::Explode() {
  DetachFromBoard();
  if (collectEffect) collectEffect->Play();
  FireRockets(rocketPrefab, _rocketZDirections, false);
  engine().Destroy(&object());
}

int CrossBombTile::TilesInReach(const TileFormation& formation) const {
  engine::Vec3 at = transform().position();
  return CountTiles(formation, [at](const engine::Bounds2D& b) {
    // Overlapping either strip counts once: for a bomb at x = 3, the column spans 2.8 to 3.2.
    return (b.min.x < at.x + kRocketHalf && b.max.x > at.x - kRocketHalf) ||
           (b.min.y < at.y + kRocketHalf && b.max.y > at.y - kRocketHalf);
  });
}

}  // namespace pourfall
