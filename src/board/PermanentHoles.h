#pragma once

#include <cstddef>

namespace pourfall {

class TileFormation;

// Empty slots whose stretch of column is roofed by a tile that is never
// removed: nothing from the top can reach them, so unless the board refills
// them from under that tile they stay empty for the rest of the level. Once
// a gravity pass has run (and refill is on) there are none.
size_t CountPermanentHoles(const TileFormation& formation);

}  // namespace pourfall
