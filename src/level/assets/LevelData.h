#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/assets/ForcedQueue.h"
#include "level/assets/FormationSpec.h"
#include "level/assets/OrderedSet.h"
#include "level/assets/RequiredColor.h"
#include "level/assets/TileData.h"
#include "level/assets/TileKindId.h"

namespace pourfall {

// One level: its board, move budget and goals.
struct LevelData {
  std::string id;  // the level file's name, e.g. "003"

  FormationSpec FormationPrefab;
  uint32_t Moves = 0;
  uint32_t RequiredAnyColor = 0;  // bottles of any colour to collect; 0: no such goal
  // The colours in play, 2 to 5 after validation, each with an optional goal.
  std::vector<RequiredColor> RequiredColors;
  // The special tiles' goals; kGoalKinds (GoalKinds.h) reads, counts and
  // validates them. Authored goals of the counting tiles, used only when the
  // board has such tiles:
  int RequiredCameraPhotos = 0;
  int RequiredBirdhouseBirds = 0;
  // Goals of the other special tiles, which validation sets to the board's counts:
  int RequiredBoxes = 0;
  int RequiredWardrobes = 0;
  int RequiredGifts = 0;
  int RequiredEggs = 0;
  int RequiredBricks = 0;
  int RequiredJars = 0;
  int RequiredHeliumTanks = 0;  // an exception: helium tanks count hits, so it stays as authored
  int RequiredSafes = 0;
  int RequiredMultiColors = 0;
  int RequiredBigGlasses = 0;
  // One queue per column, leftmost first, for the bottles refilling it from the top.
  std::vector<ForcedQueue> ForcedFromTop;
  // Played by drawing chains of bottles instead of tapping (the level scene
  // carries the drag-to-connect mode).
  bool DragToConnect = false;

  // Run time: the palette, in the order its colours were chosen.
  OrderedSet<const TileData*> FinalDistinctDatas;
  // Run time: one-based number of the level being played.
  int LevelAsInt = 0;

  // Brings the colours to 2..5 entries, the special goals to the board's
  // counts, and ForcedFromTop one queue nearer to the column count.
  void ValidateEverything();
  int GetColumnCount() const;

  // Tiles of exactly that class on the board.
  int CountOf(TileKindId tile) const { return FormationPrefab.CountOf(tile); }
  int camerasCount() const { return CountOf(TileKindId::CameraTile); }
  int birdhousesCount() const { return CountOf(TileKindId::BirdhouseTile); }
  int boxesCount() const { return CountOf(TileKindId::BoxTile); }
  int wardrobesCount() const { return CountOf(TileKindId::WardrobeTile); }
  int giftsCount() const { return CountOf(TileKindId::GiftTile); }
  int eggsCount() const { return CountOf(TileKindId::EggTile); }
  int bricksCount() const { return CountOf(TileKindId::BrickTile); }
  int jarsCount() const { return CountOf(TileKindId::JarTile); }
  int heliumTanksCount() const { return CountOf(TileKindId::HeliumTankTile); }
  int safesCount() const { return CountOf(TileKindId::SafeTile); }
  int multiColorsCount() const { return CountOf(TileKindId::MultiColorTile); }
  int bigGlassesCount() const { return CountOf(TileKindId::GlassTile); }

  bool hasCameras() const { return camerasCount() > 0; }
  bool hasBirdhouses() const { return birdhousesCount() > 0; }
  bool hasBoxes() const { return boxesCount() > 0; }
  bool hasWardrobes() const { return wardrobesCount() > 0; }
  bool hasGifts() const { return giftsCount() > 0; }
  bool hasEggs() const { return eggsCount() > 0; }
  bool hasBricks() const { return bricksCount() > 0; }
  bool hasJars() const { return jarsCount() > 0; }
  bool hasHeliumTanks() const { return heliumTanksCount() > 0; }
  bool hasSafes() const { return safesCount() > 0; }
  bool hasMultiColors() const { return multiColorsCount() > 0; }
  bool hasBigGlasses() const { return bigGlassesCount() > 0; }

  static constexpr size_t kMinColors = 2;
  static constexpr size_t kMaxColors = 5;
};

}  // namespace pourfall
