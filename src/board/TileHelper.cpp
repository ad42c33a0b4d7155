#include "board/TileHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "board/NormalTile.h"
#include "board/TileFormation.h"
#include "engine/core/Object.h"
#include "level/LevelState.h"

namespace pourfall {
namespace {

// Footprint in cells; a tile without its box counts as one cell.
engine::Vec2 SizeOf(const PlayerTile& tile) { return tile.Collider2D ? tile.Collider2D->size() : engine::Vec2{1, 1}; }

// Labels of connected bottles, joined smaller index under larger root.
struct UnionFind {
  explicit UnionFind(size_t n) : parent(n) {
    for (size_t i = 0; i < n; ++i) parent[i] = i;
  }
  size_t Find(size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  }
  void Join(size_t a, size_t b) {
    a = Find(a);
    b = Find(b);
    if (a != b) parent[std::max(a, b)] = std::min(a, b);
  }
  std::vector<size_t> parent;
};

// Cells as wide as the cluster radius: connected bottles lie in the same or
// neighbouring cells. Positions far off the board (or not numbers) get no cell.
constexpr float kMostCell = 1e6f;
std::optional<std::pair<int, int>> CellOf(engine::Vec3 p) {
  float cx = std::floor(p.x / TileHelper::kClusterRadius);
  float cy = std::floor(p.y / TileHelper::kClusterRadius);
  if (!(std::fabs(cx) < kMostCell && std::fabs(cy) < kMostCell)) return std::nullopt;
  return std::pair{static_cast<int>(cx), static_cast<int>(cy)};
}

uint64_t CellKey(int x, int y) {
  return static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32 | static_cast<uint32_t>(y);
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
  LevelState* manager = LevelState::Instance;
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

std::vector<size_t> TileHelper::ClusterSizes(const std::vector<NormalTile*>& bottles) {
  std::vector<size_t> labels = ClusterLabels(bottles);
  std::vector<size_t> count(labels.size(), 0);
  for (size_t label : labels) ++count[label];
  std::vector<size_t> sizes(labels.size());
  for (size_t i = 0; i < labels.size(); ++i) sizes[i] = count[labels[i]];
  return sizes;
}

std::vector<size_t> TileHelper::ClusterLabels(const std::vector<NormalTile*>& bottles) {
  const size_t n = bottles.size();
  std::vector<engine::Vec3> at(n);
  std::vector<std::optional<std::pair<int, int>>> cells(n);
  std::unordered_map<uint64_t, std::vector<size_t>> grid;
  for (size_t i = 0; i < n; ++i) {
    at[i] = bottles[i]->transform().position();
    cells[i] = CellOf(at[i]);
    if (cells[i]) grid[CellKey(cells[i]->first, cells[i]->second)].push_back(i);
  }
  UnionFind labels(n);
  for (size_t i = 0; i < n; ++i) {
    if (!cells[i]) continue;
    auto [x, y] = *cells[i];
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        auto found = grid.find(CellKey(x + dx, y + dy));
        if (found == grid.end()) continue;
        for (size_t j : found->second) {
          // Each pair once; the same test as the flood fill's.
          if (j <= i || bottles[j]->Data != bottles[i]->Data) continue;
          if (engine::Distance(at[j], at[i]) < kClusterRadius) labels.Join(i, j);
        }
      }
    }
  }
  std::vector<size_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = labels.Find(i);
  return out;
}

}  // namespace pourfall
