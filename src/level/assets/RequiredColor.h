#pragma once

#include <cstdint>

#include "level/assets/DistinctColor.h"

namespace pourfall {

// One colour in play in a level; Amount bottles of it are to be collected,
// 0 meaning the colour has no goal.
struct RequiredColor {
  uint32_t Amount = 0;
  DistinctColor Color;
};

}  // namespace pourfall
