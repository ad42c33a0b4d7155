#pragma once

#include <array>
#include <string_view>

#include "level/assets/LevelData.h"
#include "level/assets/TileKindId.h"

namespace pourfall {

// Where a special goal's amount comes from.
enum class GoalAmount {
  Authored,    // as written in the level; cameras, birdhouses and helium tanks count hits, not tiles
  BoardCount,  // replaced at validation by the number of such tiles on the board
};

// One goal of a special tile: read from the level file, counted on the board,
// validated and shown as a counter, all from this row.
struct GoalKind {
  std::string_view key;  // the LevelData member's name, also its key in a level file
  TileKindId tile;       // the exact tile class the goal counts
  int LevelData::*amount;
  GoalAmount source;
};

// In the order the counters are made, after the colour goals. A tile kind
// with a goal is one row here and one member of LevelData.
inline constexpr std::array<GoalKind, 12> kGoalKinds{{
    {"RequiredCameraPhotos", TileKindId::CameraTile, &LevelData::RequiredCameraPhotos, GoalAmount::Authored},
    {"RequiredBirdhouseBirds", TileKindId::BirdhouseTile, &LevelData::RequiredBirdhouseBirds, GoalAmount::Authored},
    {"RequiredBoxes", TileKindId::BoxTile, &LevelData::RequiredBoxes, GoalAmount::BoardCount},
    {"RequiredWardrobes", TileKindId::WardrobeTile, &LevelData::RequiredWardrobes, GoalAmount::BoardCount},
    {"RequiredGifts", TileKindId::GiftTile, &LevelData::RequiredGifts, GoalAmount::BoardCount},
    {"RequiredEggs", TileKindId::EggTile, &LevelData::RequiredEggs, GoalAmount::BoardCount},
    {"RequiredBricks", TileKindId::BrickTile, &LevelData::RequiredBricks, GoalAmount::BoardCount},
    {"RequiredJars", TileKindId::JarTile, &LevelData::RequiredJars, GoalAmount::BoardCount},
    {"RequiredHeliumTanks", TileKindId::HeliumTankTile, &LevelData::RequiredHeliumTanks, GoalAmount::Authored},
    {"RequiredSafes", TileKindId::SafeTile, &LevelData::RequiredSafes, GoalAmount::BoardCount},
    {"RequiredMultiColors", TileKindId::MultiColorTile, &LevelData::RequiredMultiColors, GoalAmount::BoardCount},
    {"RequiredBigGlasses", TileKindId::GlassTile, &LevelData::RequiredBigGlasses, GoalAmount::BoardCount},
}};

// The goal that counts tiles of that class; null for a class without one.
constexpr const GoalKind* GoalKindOf(TileKindId tile) {
  for (const GoalKind& g : kGoalKinds) {
    if (g.tile == tile) return &g;
  }
  return nullptr;
}

// A class counted by two goals would only ever lower the first counter.
constexpr bool EachTileCountedOnce() {
  for (const GoalKind& g : kGoalKinds) {
    if (GoalKindOf(g.tile) != &g) return false;
  }
  return true;
}
static_assert(EachTileCountedOnce());

}  // namespace pourfall
