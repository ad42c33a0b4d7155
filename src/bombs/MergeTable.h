#pragma once

#include <string_view>
#include <vector>

#include "bombs/BombTile.h"

namespace pourfall {

// The bomb roles of the template catalogue a merge result can name.
enum class BombRole { Cross, TNT, Helicopter, HelicopterStraight, HelicopterTNT };

// Where a result goes, relative to the tapped bomb's slot (the centre).
enum class ResultPlace {
  Centre,
  UpLeft,        // the slot one column left and one row up of the centre, if any
  DownRight,     // one column right and one row down, if any
  RandomNearby,  // a slot drawn among all within 3.5 of the tapped bomb, if any
};

struct MergeStep {
  BombRole role;
  ResultPlace place;
};

// What two bombs make, in the order the results are created: the first row
// of the merge table that matches the pair of classes, in either order.
std::vector<MergeStep> MergeSteps(BombClass first, BombClass second);

// The catalogue key of a role ("CrossBombPrefab", ...).
std::string_view RoleKey(BombRole role);

}  // namespace pourfall
