/*
 * Draws the level's set of colours once, on construction, and then hands colours to bottles from
 * it. The palette lives in the level data, not here, so building another colorer for the same
 * level replaces it. Level and tile set are reached through the LevelState pointer, which must
 * outlive this object.
 */
#include "board/FormationColorer.h"

#include <algorithm>
#include <vector>

#include "board/NormalTile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "level/LevelState.h"

namespace pourfall {

FormationColorer::FormationColorer(LevelState* level) : _gameManager(level) { InitializeLevelDatas(); }

void FormationColorer::InitializeLevelDatas() {
  LevelData& level = *_gameManager->Level;
  // A copy, so taking colours out leaves the tile set itself whole. With five colours, two of them
  // named and one random entry, the random pick comes from the remaining three.
  std::vector<const TileData*> pool = _gameManager->TileSet().Tiles;
  level.FinalDistinctDatas = {};
  for (const RequiredColor& required : level.RequiredColors) {
    if (required.Color.IsRandomData) continue;
    pool.erase(std::remove(pool.begin(), pool.end(), required.Color.ForcedData), pool.end());
  }
  for (const RequiredColor& required : level.RequiredColors) {
    if (!required.Color.IsRandomData) {
      if (required.Color.ForcedData) level.FinalDistinctDatas.Add(required.Color.ForcedData);
      continue;
    }
    // A tile set too small for the level: the entry adds no colour rather than
    // repeating one, and the designer hears of it.
    if (pool.empty()) {
      engine::Log::Warning("level " + level.id + ": the tile set has no colour left for a random entry");
      continue;
    }
    int i = engine::Rng().Range(static_cast<int>(pool.size()));
    level.FinalDistinctDatas.Add(pool[static_cast<size_t>(i)]);
    pool.erase(pool.begin() + i);
  }
}

void FormationColorer::SetRandomDataFor(NormalTile* tile) {
  const auto& palette = _gameManager->Level->FinalDistinctDatas;
  // With no palette the bottle is left uninitialised, without colour, fill or LevelState from
  // here.
  if (palette.empty()) return;
  int i = engine::Rng().Range(static_cast<int>(palette.size()));
  tile->InitializeData(palette[static_cast<size_t>(i)], _gameManager);
}

void FormationColorer::SetColorFor(NormalTile* tile) {
  if (tile->ForcedColor.ForcedData) {
    tile->InitializeData(tile->ForcedColor.ForcedData, _gameManager);
    return;
  }
  SetRandomDataFor(tile);
}

}  // namespace pourfall
