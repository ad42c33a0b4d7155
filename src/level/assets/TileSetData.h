#pragma once

#include <vector>

#include "level/assets/TileData.h"

namespace pourfall {

// The colours random palette entries are drawn from, in authored order.
struct TileSetData {
  std::vector<const TileData*> Tiles;
};

}  // namespace pourfall
