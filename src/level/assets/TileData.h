#pragma once

#include <string>

#include "engine/core/Math.h"
#include "level/assets/TileSymbol.h"

namespace pourfall {

// One liquid colour. Two bottles have the same colour when they point at the
// same TileData, so colours are compared by address, never by value.
// The bottle's mesh and liquid material are made from these fields by the board.
struct TileData {
  std::string id;             // the colour file's name, e.g. "orange"
  engine::Color LiquidColor;  // the liquid's surface colour ("_Color")
  engine::Color BottomColor;  // the liquid's colour at the bottom ("_BottomColor")
  engine::Color GlassTint;    // tint of the drag-to-connect line
  TileSymbol Symbol = TileSymbol::Circle;
  std::string TrailPrefab;               // template following a flying drop
  std::string MarkParticlesPrefab;       // template shown on a bottle marked for collection
  std::string DestroyedParticlesPrefab;  // template spawned on collection; empty: none
};

}  // namespace pourfall
