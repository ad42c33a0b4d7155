#pragma once

#include <cstddef>
#include <vector>

#include "level/assets/OrderedSet.h"

namespace pourfall {

class NormalTile;
class PlayerTile;

// Stateless queries over the board's geometry: box contact for neighbours,
// centre distance for same-coloured clusters.
class TileHelper {
 public:
  TileHelper() = delete;

  // Cells of 1 unit reach the eight surrounding cells within this distance (diagonal is sqrt 2).
  static constexpr float kClusterRadius = 1.5f;
  // Tolerates small gaps between touching tiles, in units.
  static constexpr float kContactMargin = 0.2f;

  // True when the bottle touches `toTile` side by side or stacked, but not
  // both (its centre inside `toTile`) and not only at a corner.
  static bool IsNeighbour(const NormalTile* tile, const PlayerTile* toTile);

  // Every bottle on the board of `fromTile`'s colour connected to it through
  // bottles of that colour whose centres lie less than 1.5 units apart,
  // `fromTile` first, then in the order the flood reached them.
  static OrderedSet<NormalTile*> GetClusterFrom(NormalTile* fromTile);

  // For each of `bottles`, the size of the cluster GetClusterFrom would give
  // it among exactly these bottles: every cluster labelled in one pass over
  // a grid of cells as wide as the cluster radius.
  static std::vector<size_t> ClusterSizes(const std::vector<NormalTile*>& bottles);
  // The same pass's labels: bottles i and j share a cluster exactly when
  // their labels are equal; a label is the index of its cluster's first bottle.
  static std::vector<size_t> ClusterLabels(const std::vector<NormalTile*>& bottles);
};

}  // namespace pourfall
