#pragma once

#include <cstdint>

namespace pourfall {

// One board column, leftmost = index 1: where it is and how much of its
// forced refill queue has been used.
struct ColumnInfo {
  uint32_t ColumnIndex = 0;
  float ColumnXPos = 0;  // world x of the column centre
  uint32_t RefilledSoFar = 0;
};

}  // namespace pourfall
