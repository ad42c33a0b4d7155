#pragma once

#include <cstdint>

namespace pourfall {

// The tile classes the game tells apart. A tile class names itself by one of
// these (PlayerTile::kindId) and boards registered in TileKind do too, so a
// misspelt class cannot compile. A new tile class adds its name here.
enum class TileKindId : uint8_t {
  NormalTile,
  CameraTile,
  BirdhouseTile,
  BoxTile,
  WardrobeTile,
  GiftTile,
  EggTile,
  BrickTile,
  JarTile,
  HeliumTankTile,
  SafeTile,
  MultiColorTile,
  GlassTile,
  StraightBombTile,
  CrossBombTile,
  TNTBombTile,
  HelicopterBomb,
  DiscoSpecialBomb,
};

}  // namespace pourfall
