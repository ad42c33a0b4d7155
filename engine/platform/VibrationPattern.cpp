#include "engine/platform/VibrationPattern.h"

#include <array>

namespace engine {

std::vector<int> VibrationPattern(HapticPattern pattern) {
  static const std::array<std::vector<int>, 10> kPatterns = {{
      {8},                   // selection
      {30, 60, 40},          // success
      {50, 80, 50},          // warning
      {60, 60, 60, 60, 90},  // failure
      {12},                  // light impact
      {22},                  // medium impact
      {35},                  // heavy impact
      {18},                  // rigid impact
      {28},                  // soft impact
      {},                    // none
  }};
  return kPatterns[static_cast<size_t>(pattern)];
}

}  // namespace engine
