#pragma once

#include <vector>

#include "level/assets/DistinctColor.h"

namespace pourfall {

// Colours given, front to back, to the bottles that refill one column from the top.
struct ForcedQueue {
  std::vector<DistinctColor> ForcedColors;
};

}  // namespace pourfall
