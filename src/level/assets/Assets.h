#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "level/assets/ConfigData.h"
#include "level/assets/LevelData.h"
#include "level/assets/LevelsData.h"
#include "level/assets/PrefabsData.h"
#include "level/assets/TileData.h"
#include "level/assets/TileSetData.h"

namespace pourfall {

// Every authored asset of the game. Assets point at each other (a level at its
// colours, the level lists at levels), so the owner can be moved but not copied.
struct Assets {
  ConfigData config;
  PrefabsData prefabs;
  std::vector<std::unique_ptr<TileData>> colors;  // every colour file, by id
  TileSetData tileSet;
  std::vector<std::unique_ptr<LevelData>> allLevels;  // every level file, by id
  LevelsData levels;

  Assets() = default;
  Assets(Assets&&) = default;
  Assets& operator=(Assets&&) = default;

  const TileData* FindColor(std::string_view id) const;
  LevelData* FindLevel(std::string_view id) const;
};

}  // namespace pourfall
