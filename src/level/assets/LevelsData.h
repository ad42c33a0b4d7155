#pragma once

#include <vector>

#include "level/assets/LevelData.h"

namespace pourfall {

// The order levels are played in: the initial levels once, then the main
// rotation over and over.
struct LevelsData {
  std::vector<LevelData*> initialLevels;
  std::vector<LevelData*> mainRotation;

  // The level for the stored progress, validated, with LevelAsInt set to the
  // progress + 1. Progress past the initial levels with no rotation replays the
  // first initial level. Null only when both lists are empty.
  LevelData* GetLevelInfo() const;
  int TotalLevelsCount() const;
};

}  // namespace pourfall
