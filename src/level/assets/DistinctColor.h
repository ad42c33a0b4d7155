#pragma once

#include "level/assets/TileData.h"

namespace pourfall {

// Either "whatever colour the palette picks" or one named colour.
struct DistinctColor {
  bool IsRandomData = true;
  const TileData* ForcedData = nullptr;
};

}  // namespace pourfall
