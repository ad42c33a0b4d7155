/*
 * Picks the level for the stored progress, first by direct index into the initial levels and then
 * by wrapping round the main rotation.
 */
#include "level/assets/LevelsData.h"

#include <climits>

#include "level/GameData.h"

namespace pourfall {

LevelData* LevelsData::GetLevelInfo() const {
  const int p = GameData::LevelsFinished();
  const size_t progress = static_cast<size_t>(p);
  const size_t n = initialLevels.size();
  const size_t m = mainRotation.size();

  LevelData* chosen = n > 0 ? initialLevels.front() : nullptr;
  if (n > progress) {
    chosen = initialLevels[progress];
  } else if (m > 0) {
    // Progress is at least n here, so the subtraction cannot wrap. With n = 3 and m = 2, progress
    // 3, 4 and 5 give rotation entries 0, 1 and 0.
    chosen = mainRotation[(progress - n) % m];
  }
  if (chosen == nullptr) return nullptr;

  // The shared level object itself is changed, so a rotation level that comes round again has its
  // earlier number overwritten.
  chosen->ValidateEverything();
  // Saturates rather than overflowing on a progress of INT_MAX.
  chosen->LevelAsInt = p == INT_MAX ? INT_MAX : p + 1;
  return chosen;
}

int LevelsData::TotalLevelsCount() const { return static_cast<int>(initialLevels.size() + mainRotation.size()); }

}  // namespace pourfall
