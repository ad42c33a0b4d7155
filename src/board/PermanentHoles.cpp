/*
 * Counts unfillable cells by asking the formation for the lowest roof over each empty slot.
 */
#include "board/PermanentHoles.h"

#include "board/FormationSlot.h"
#include "board/PlayerTile.h"
#include "board/TileFormation.h"
#include "engine/core/Transform.h"

namespace pourfall {

size_t CountPermanentHoles(const TileFormation& formation) {
  size_t holes = 0;
  for (FormationSlot* slot : formation.EmptySlots()) {
    const PlayerTile* roof = formation.RoofOver(slot->transform().position());
    // Null means open to the top; a removable roof hides any never-removed tile above it, so
    // neither counts.
    if (roof && roof->IsNeverRemoved()) ++holes;
  }
  return holes;
}

}  // namespace pourfall
