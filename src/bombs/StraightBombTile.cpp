/*
 * The direction is settled at start; the explosion then damages special tiles beside the bomb,
 * takes it off the board, fires the rockets and destroys it. Side damage and the reach estimate
 * both read isVertical, so it has to agree with the bomb's rotation.
 */
#include "bombs/StraightBombTile.h"

#include <cmath>
#include <vector>

#include "board/FormationSlot.h"
#include "board/SpecialTile.h"
#include "board/TileFormation.h"
#include "effects/TileCollectEffect.h"
#include "engine/core/Engine.h"
#include "level/GameData.h"

namespace pourfall {
namespace {
constexpr float kSameLine = 0.01f;   // world units
constexpr float kRocketHalf = 0.2f;  // the rockets' hit radius, for the reach estimate
}  // namespace

void StraightBombTile::OnStart() {
  BombTile::OnStart();
  // Read even when forced, so every straight bomb moves the alternation on.
  int stored = GameData::StraightBombDirection();
  // Zero counts as forced: a forced 0 with a stored 1 gives a vertical bomb. Negative values mean
  // nothing was forced.
  _direction = _forcedDirection >= 0 ? _forcedDirection : stored;
  if (_direction == kHorizontal) {
    transform().SetLocalRotation(transform().localRotation() - 90);
    isVertical = false;
  }
}

void StraightBombTile::DamageSideTiles() {
  FormationSlot* own = SlotAttachedTo();
  TileFormation* formation = Formation();
  if (!own || !formation) return;
  engine::Vec3 at = own->transform().position();
  std::vector<PlayerTile*> beside;
  for (FormationSlot* slot : formation->FilledSlots()) {
    if (slot == own) continue;
    PlayerTile* tile = slot->AttachedTile();
    if (!tile || !tile->GetComponent<SpecialTile>()) continue;
    engine::Vec3 p = slot->transform().position();
    // For a vertical bomb at (2, 3), a special tile at (3, 3) shares the row at distance 1 and is
    // hit; one at (4, 3) is too far.
    bool across = isVertical ? std::fabs(p.y - at.y) < kSameLine : std::fabs(p.x - at.x) < kSameLine;
    if (across && engine::BoardDistance(p, at) < kSideReach) beside.push_back(tile);
  }
  for (PlayerTile* tile : beside) tile->TakeDamage();
}

void StraightBombTile::Explode() {
  if (_alreadyExploded) return;
  _alreadyExploded = true;
  // Needs the bomb's own slot, so it has to run before the detach. The flag is already set in case
  // a damaged tile sets this bomb off again.
  DamageSideTiles();
  DetachFromBoard();
  if (collectEffect) collectEffect->Play();
  FireRockets(rocketPrefab, _rocketZDirections, KillingOtherBombsDisabled);
  engine().Destroy(&object());
}

// Counts a strip 0.4 wide along the whole line. A vertical bomb at x = 2 covers 1.8 to 2.2, so a
// box from 1.5 to 2.5 counts and one from 2.5 to 3.5 does not.
int StraightBombTile::TilesInReach(const TileFormation& formation) const {
  engine::Vec3 at = transform().position();
  bool vertical = isVertical;
  return CountTiles(formation, [at, vertical](const engine::Bounds2D& b) {
    return vertical ? b.min.x < at.x + kRocketHalf && b.max.x > at.x - kRocketHalf
                    : b.min.y < at.y + kRocketHalf && b.max.y > at.y - kRocketHalf;
  });
}

}  // namespace pourfall
