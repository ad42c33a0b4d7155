/*
 * A physics query gathers candidates, Inside narrows them to the blast, and the tiles are hit in
 * board order. The reach estimate uses the same box test, so both agree on where the edge lies.
 */
#include "bombs/TNTBombTile.h"

#include <algorithm>

#include "bombs/BoardOrder.h"
#include "effects/TileCollectEffect.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"

namespace pourfall {

// Overlap is measured per axis and is negative for boxes apart. With range 3 around 0, a box from
// 0.5 to 1.5 overlaps by 1, while one from 1.5 to 2.5 gives 0 and is out.
bool TNTBombTile::Inside(const engine::Bounds2D& box, engine::Vec2 center) const {
  float half = range * 0.5f;
  float overlapX = std::min(box.max.x, center.x + half) - std::max(box.min.x, center.x - half);
  float overlapY = std::min(box.max.y, center.y + half) - std::max(box.min.y, center.y - half);
  return overlapX > kEdgeTolerance && overlapY > kEdgeTolerance;
}

void TNTBombTile::TakeDamage() {
  if (_alreadyTriggered) return;
  // Set first, so two TNT bombs in each other's blast do not trigger one another endlessly.
  _alreadyTriggered = true;
  engine::Vec2 center = transform().position().xy();
  engine().physics().OverlapBoxAll(center, {range, range}, 0, _overlaps, engine::Layers::kDefaultQuery);
  std::vector<PlayerTile*> blast;
  for (engine::Collider2D* c : _overlaps) {
    auto* tile = c->object().GetComponent<PlayerTile>();
    if (!tile || tile == this || !Inside(c->bounds(), center)) continue;
    if (std::find(blast.begin(), blast.end(), tile) == blast.end()) blast.push_back(tile);
  }
  // Makes the order of hits follow the board instead of the order the query reported.
  BoardOrder(Formation()).Sort(blast);
  for (PlayerTile* tile : blast) tile->TakeDamage();
  if (collectEffect) collectEffect->Play();
  OnExplodedTNT.Raise(this);
  engine().Destroy(&object());
}

int TNTBombTile::TilesInReach(const TileFormation& formation) const {
  engine::Vec2 center = transform().position().xy();
  return CountTiles(formation, [this, center](const engine::Bounds2D& b) { return Inside(b, center); });
}

}  // namespace pourfall
