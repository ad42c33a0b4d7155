/*
 * Maps a pair of bomb classes to the bombs their merge creates, and each role to its catalogue
 * key. Rows are tried from top to bottom, and a pair that matches none gets the last one, so the
 * list is never empty.
 */
#include "bombs/MergeTable.h"

namespace pourfall {
namespace {

// Tries both orders, so TNT with Helicopter matches the same row as Helicopter with TNT.
bool Pair(BombClass a, BombClass b, BombClass x, BombClass y) { return (a == x && b == y) || (a == y && b == x); }

}  // namespace

std::vector<MergeStep> MergeSteps(BombClass a, BombClass b) {
  using C = BombClass;
  using P = ResultPlace;
  using R = BombRole;
  if (Pair(a, b, C::Helicopter, C::Helicopter)) {
    return {{R::Helicopter, P::Centre}, {R::Helicopter, P::Centre}, {R::Helicopter, P::Centre}};
  }
  if (Pair(a, b, C::Helicopter, C::Straight)) return {{R::HelicopterStraight, P::Centre}};
  if (Pair(a, b, C::Helicopter, C::TNT)) return {{R::HelicopterTNT, P::Centre}};
  if (Pair(a, b, C::Straight, C::Straight)) return {{R::Cross, P::Centre}};
  if (Pair(a, b, C::Straight, C::TNT)) {
    return {{R::Cross, P::UpLeft}, {R::Cross, P::DownRight}, {R::Cross, P::Centre}};
  }
  // Two TNT bombs, any pair with a cross or a disco bomb, a helicopter with a cross.
  return {{R::Cross, P::Centre}, {R::TNT, P::RandomNearby}};
}

std::string_view RoleKey(BombRole role) {
  switch (role) {
    case BombRole::Cross: return "CrossBombPrefab";
    case BombRole::TNT: return "TNTBombPrefab";
    case BombRole::Helicopter: return "HelicopterBombPrefab";
    case BombRole::HelicopterStraight: return "HelicopterStraightBombPrefab";
    case BombRole::HelicopterTNT: return "HelicopterTNTBombPrefab";
  }
  // Reached only by a value outside the enumerators, which then counts as a cross.
  return "CrossBombPrefab";
}

}  // namespace pourfall
