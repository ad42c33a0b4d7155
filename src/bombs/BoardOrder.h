#pragma once

#include <cstddef>
#include <vector>

namespace pourfall {

class PlayerTile;
class TileFormation;

// Where the rules leave "the first" of several tiles open, bombs take them in
// the order the board's slots were made: its reading order. Tiles in no
// slot come after every slotted tile, in the order given.
class BoardOrder {
 public:
  explicit BoardOrder(const TileFormation* formation);

  // Stable: tiles of equal rank keep their order.
  void Sort(std::vector<PlayerTile*>& tiles) const;

 private:
  size_t Rank(const PlayerTile* tile) const;
  const TileFormation* formation_;
};

}  // namespace pourfall
