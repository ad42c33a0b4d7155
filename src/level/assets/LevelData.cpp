#include "level/assets/LevelData.h"

namespace pourfall {

void LevelData::ValidateEverything() {
  while (RequiredColors.size() < kMinColors) RequiredColors.push_back(RequiredColor{});
  if (RequiredColors.size() > kMaxColors) RequiredColors.resize(kMaxColors);

  RequiredBoxes = boxesCount();
  RequiredWardrobes = wardrobesCount();
  RequiredGifts = giftsCount();
  RequiredEggs = eggsCount();
  RequiredBricks = bricksCount();
  RequiredJars = jarsCount();
  RequiredHeliumTanks = heliumTanksCount();
  RequiredSafes = safesCount();
  RequiredMultiColors = multiColorsCount();
  RequiredBigGlasses = bigGlassesCount();

  // One step per call, so repeated edits converge and the run-time pass
  // changes the list by at most one queue.
  size_t columns = static_cast<size_t>(GetColumnCount());
  if (ForcedFromTop.size() < columns) {
    ForcedFromTop.push_back(ForcedQueue{});
  } else if (ForcedFromTop.size() > columns) {
    ForcedFromTop.pop_back();
  }
}

int LevelData::GetColumnCount() const { return FormationPrefab.ColumnCount(); }

int LevelData::camerasCount() const { return FormationPrefab.CountOf("CameraTile"); }
int LevelData::birdhousesCount() const { return FormationPrefab.CountOf("BirdhouseTile"); }
int LevelData::boxesCount() const { return FormationPrefab.CountOf("BoxTile"); }
int LevelData::wardrobesCount() const { return FormationPrefab.CountOf("WardrobeTile"); }
int LevelData::giftsCount() const { return FormationPrefab.CountOf("GiftTile"); }
int LevelData::eggsCount() const { return FormationPrefab.CountOf("EggTile"); }
int LevelData::bricksCount() const { return FormationPrefab.CountOf("BrickTile"); }
int LevelData::jarsCount() const { return FormationPrefab.CountOf("JarTile"); }
int LevelData::heliumTanksCount() const { return FormationPrefab.CountOf("HeliumTankTile"); }
int LevelData::safesCount() const { return FormationPrefab.CountOf("SafeTile"); }
int LevelData::multiColorsCount() const { return FormationPrefab.CountOf("MultiColorTile"); }
int LevelData::bigGlassesCount() const { return FormationPrefab.CountOf("GlassTile"); }

}  // namespace pourfall
