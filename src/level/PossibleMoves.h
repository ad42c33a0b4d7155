#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace pourfall {

class NormalTile;
class TileFormation;
struct ConfigData;
struct TileData;

// One bottle as a tap sees it: where it stands, its colour, and whether its
// fill lets it take a tap (neither empty nor full).
struct MoveBottle {
  engine::Vec3 at;
  const TileData* color = nullptr;
  bool tappable = false;
};

// The bottles as a tap sees them, in the order given.
std::vector<MoveBottle> MoveBottlesOf(const std::vector<NormalTile*>& bottles, const ConfigData& config);

// Whether some tappable bottle has a bottle of its colour in its cluster, so
// that a tap on it pours.
bool AnyPour(const std::vector<MoveBottle>& bottles);

// Whether some tap on the board does something: a pour, or a bomb that goes
// off or merges. Asked of a board that has settled, in a level played by
// taps; a level played by drawing chains always has one.
bool HasPossibleMove(const TileFormation& formation, const ConfigData& config);

}  // namespace pourfall
