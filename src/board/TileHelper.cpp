#include "board/TileHelper.h"

#include <cmath>
#include <deque>
#include <unordered_set>

#include "board/NormalTile.h"
#include "board/TileFormation.h"
#include "engine/core/Object.h"
#include "level/GameManager.h"

namespace pourfall {
namespace {

// Footprint in cells; a tile without its box counts as one cell.
engine::Vec2 SizeOf(const PlayerTile& tile) {
  return tile.Collider2D ? tile.Collider2D->size() : engine::Vec2{1, 1};
}

}  // namespace

bool TileHelper::IsNeighbour(const NormalTile* tile, const PlayerTile* toTile) {
  if (!tile || !toTile) return false;
  engine::Vec3 a = tile->transform().position();
  engine::Vec3 b = toTile->transform().position();
  float dx = std::fabs(a.x - b.x);
  float dy = std::fabs(a.y - b.y);
  engine::Vec2 own = SizeOf(*tile);
  engine::Vec2 other = SizeOf(*toTile);
  // Only the other tile's height (width) bounds the side (stacked) test, so a
  // bottle level with any cell of a tall (wide) tile touches it.
  bool side = dx < (other.x + own.x) / 2 + kContactMargin && dy < other.y / 2;
  bool stacked = dy < (other.y + own.y) / 2 + kContactMargin && dx < other.x / 2;
  return side != stacked;
}

OrderedSet<NormalTile*> TileHelper::GetClusterFrom(NormalTile* fromTile) {
  OrderedSet<NormalTile*> cluster;
  if (!fromTile) return cluster;
  GameManager* manager = GameManager::Instance;
  if (!manager || !manager->Formation) {
    cluster.Add(fromTile);
    return cluster;
  }
  const TileData* color = fromTile->Data;
  std::vector<NormalTile*> board = manager->Formation->NormalTiles();
  std::unordered_set<const NormalTile*> visited;
  std::deque<NormalTile*> queue{fromTile};
  auto seen = [&visited](const NormalTile* t) { return visited.count(t) != 0; };
  while (!queue.empty()) {
    NormalTile* current = queue.front();
    queue.pop_front();
    // A bottle may be queued twice before its visit; the second adds nothing.
    if (seen(current)) continue;
    cluster.Add(current);
    visited.insert(current);
    engine::Vec3 at = current->transform().position();
    for (NormalTile* other : board) {
      if (other == current || other->Data != color || seen(other)) continue;
      if (engine::Distance(other->transform().position(), at) < kClusterRadius) queue.push_back(other);
    }
  }
  return cluster;
}

}  // namespace pourfall
