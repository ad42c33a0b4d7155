/*
 * Sorts tiles by the index of their slot in the formation's slot list.
 */
#include "bombs/BoardOrder.h"

#include <algorithm>
#include <utility>

#include "board/FormationSlot.h"
#include "board/PlayerTile.h"
#include "board/TileFormation.h"

namespace pourfall {

BoardOrder::BoardOrder(const TileFormation* formation) : formation_(formation) {}

size_t BoardOrder::Rank(const PlayerTile* tile) const {
  FormationSlot* slot = tile->SlotAttachedTo();
  // The largest size_t, so a tile without a rank sorts last.
  if (!slot || !formation_) return static_cast<size_t>(-1);
  std::vector<FormationSlot*> slots = formation_->Slots();
  auto it = std::find(slots.begin(), slots.end(), slot);
  return it == slots.end() ? static_cast<size_t>(-1) : static_cast<size_t>(it - slots.begin());
}

void BoardOrder::Sort(std::vector<PlayerTile*>& tiles) const {
  if (tiles.size() < 2) return;
  // Ranks are taken once per tile, since each one fetches and searches the whole slot list.
  std::vector<std::pair<size_t, PlayerTile*>> ranked;
  ranked.reserve(tiles.size());
  for (PlayerTile* t : tiles) ranked.emplace_back(Rank(t), t);
  // Compares ranks alone, so ties never fall back to pointer order: ranks 4, none, 2 come out as
  // 2, 4, none.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < tiles.size(); ++i) tiles[i] = ranked[i].second;
}

}  // namespace pourfall
