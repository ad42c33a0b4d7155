#include "level/PossibleMoves.h"

#include "board/FormationSlot.h"
#include "board/NormalTile.h"
#include "board/TileFormation.h"
#include "board/TileHelper.h"
#include "bombs/BombTile.h"
#include "bombs/BombsMerger.h"
#include "engine/core/Object.h"
#include "level/assets/ConfigData.h"

namespace pourfall {

std::vector<MoveBottle> MoveBottlesOf(const std::vector<NormalTile*>& bottles, const ConfigData& config) {
  std::vector<MoveBottle> out;
  for (const NormalTile* bottle : bottles) {
    out.push_back({bottle->transform().position(), bottle->Data,
                   NormalTile::FillTakesTap(bottle->FillPercentage(), config.ConsideredFull)});
  }
  return out;
}

bool AnyPour(const std::vector<MoveBottle>& bottles) {
  // A cluster holds more than its first bottle exactly when that bottle has a partner close by.
  for (size_t i = 0; i < bottles.size(); ++i) {
    if (!bottles[i].tappable || !bottles[i].color) continue;
    for (size_t j = 0; j < bottles.size(); ++j) {
      if (j != i && bottles[j].color == bottles[i].color &&
          engine::Distance(bottles[j].at, bottles[i].at) < TileHelper::kClusterRadius) {
        return true;
      }
    }
  }
  return false;
}

namespace {

// A tap on the bomb sets it off to some effect, or merges it with a bomb beside it.
bool BombMoves(const BombTile& bomb, const std::vector<BombTile*>& bombs) {
  if (bomb.IsForcedDisabled()) return false;
  if (bomb.CanGoOff()) return true;
  if (!bomb.SlotAttachedTo()) return false;  // merges only from a slot
  for (const BombTile* other : bombs) {
    if (other != &bomb &&
        engine::BoardDistance(other->transform().position(), bomb.transform().position()) < BombsMerger::kMergeReach) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool HasPossibleMove(const TileFormation& formation, const ConfigData& config) {
  const std::vector<BombTile*> bombs = formation.TilesOfKind<BombTile>();
  for (const BombTile* bomb : bombs) {
    if (BombMoves(*bomb, bombs)) return true;
  }
  return AnyPour(MoveBottlesOf(formation.NormalTiles(), config));
}

}  // namespace pourfall
