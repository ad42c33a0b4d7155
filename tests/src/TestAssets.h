#pragma once

#include <memory>

#include "level/assets/Assets.h"

namespace pourfall::fixtures {

// Builders for the code-made assets the game's tests play with.

// The tuning and template names a level scene needs, as the game registers them.
inline void UseGameCatalogue(Assets& assets) {
  assets.config.TilesFallSpeed = 0.1f;
  assets.prefabs.NormalTilePrefab = "NormalTile";
  assets.prefabs.FormationSlotPrefab = "FormationSlot";
  assets.prefabs.FadeCanvasPrefab = "FadeCanvas";
  assets.prefabs.UIGoalPrefab = "UIGoal";
  assets.prefabs.WinScreenPrefab = "WinScreen";
  assets.prefabs.FailScreenPrefab = "FailScreen";
  assets.prefabs.BuyExtraPrefab = "BuyExtra";
  assets.prefabs.SettingsPanelPrefab = "SettingsPanel";
  assets.prefabs.TutorialCanvasPrefab = "TutorialCanvas";
}

// A colour added to the assets and to the tile set random picks come from.
inline TileData& AddColor(Assets& assets, const char* id) {
  assets.colors.push_back(std::make_unique<TileData>());
  TileData& color = *assets.colors.back();
  color.id = id;
  assets.tileSet.Tiles.push_back(&color);
  return color;
}

// A bottle on the board at (x, y), with an optional forced colour.
inline TilePlacement Bottle(float x, float y = 0, const TileData* forced = nullptr) {
  TilePlacement p;
  p.templateName = "NormalTile";
  p.position = {x, y};
  p.forcedColor = forced;
  return p;
}

// A level whose board is one row of `columns` bottles centred on x = 0, added
// to the assets (not yet to a play order).
inline LevelData& AddRowLevel(Assets& assets, const char* id, int columns, uint32_t moves) {
  auto level = std::make_unique<LevelData>();
  level->id = id;
  level->Moves = moves;
  level->FormationPrefab.columns = columns;
  level->FormationPrefab.rows = 1;
  for (int i = 0; i < columns; ++i) {
    level->FormationPrefab.tiles.push_back(Bottle(static_cast<float>(i) - static_cast<float>(columns - 1) / 2));
  }
  assets.allLevels.push_back(std::move(level));
  return *assets.allLevels.back();
}

}  // namespace pourfall::fixtures
