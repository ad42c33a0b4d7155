#pragma once

#include <vector>

#include "level/PossibleMoves.h"

namespace engine {
class Random;
}

namespace pourfall {

struct TileData;

// Whether some reassignment of the bottles' colours among them gives a pour:
// one colour held by two bottles, and two bottles close enough to pour into
// one another, one of them tappable. Otherwise no shuffle can help.
bool ShuffleCanMakeAPour(const std::vector<MoveBottle>& bottles);

// The bottles' colours reassigned among them, one per bottle in the order
// given, drawn from `random` until a pour exists (a few draws, then the
// nearest colour pair is placed on a pair that pours). Empty when no
// reassignment gives a pour.
std::vector<const TileData*> ShuffledColours(const std::vector<MoveBottle>& bottles, engine::Random& random);

}  // namespace pourfall
