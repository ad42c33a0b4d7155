/*
 * Runs a one-shot bomb: it damages the tiles beside it, picks a far target, flies there, damages
 * it and sets off a carried bomb if there is one. TakeDamage only starts Co_Fly, which holds the
 * whole sequence and spreads the flight over frames. The target is marked for the length of the
 * flight and kept as a Ref, because it may be gone by landing.
 */
#include "bombs/HelicopterBomb.h"

#include <algorithm>

#include "board/NormalTile.h"
#include "board/SpecialTile.h"
#include "board/TileFormation.h"
#include "effects/LiquidTrail.h"
#include "effects/TileCollectEffect.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/physics/Physics2D.h"
#include "util/Extensions.h"

namespace pourfall {
namespace {

constexpr engine::Vec3 kCrossOffsets[] = {{0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};

// One of the farthest few candidates from `from`, drawn uniformly; null when none.
template <class T>
PlayerTile* DrawFarthest(std::vector<T*> candidates, engine::Vec3 from) {
  // Nearest first, so the farthest sit at the end: of 8 candidates the first 3 are erased and the
  // draw is among the other 5.
  std::stable_sort(candidates.begin(), candidates.end(), [from](const T* a, const T* b) {
    return engine::BoardDistance(a->transform().position(), from) <
           engine::BoardDistance(b->transform().position(), from);
  });
  if (candidates.size() > HelicopterBomb::kFarthestDrawn) {
    candidates.erase(candidates.begin(), candidates.end() - HelicopterBomb::kFarthestDrawn);
  }
  return Extensions::GetRandom(&candidates);
}

}  // namespace

std::vector<PlayerTile*> HelicopterBomb::GetNeighboursAt(engine::Vec3 position) const {
  std::vector<PlayerTile*> found;
  for (engine::Collider2D* c : engine().physics().OverlapCircleAll(position.xy(), kNeighbourRadius)) {
    auto* tile = c->object().GetComponent<PlayerTile>();
    // A tile with several colliders in the circle is listed once.
    if (tile && std::find(found.begin(), found.end(), tile) == found.end()) found.push_back(tile);
  }
  return found;
}

// Collects from all four points before damaging anything, so a large tile covering two of them
// takes one hit, and the damage cannot change what the later points find.
void HelicopterBomb::DamageCrossNeighbours() {
  std::vector<PlayerTile*> hit;
  for (engine::Vec3 offset : kCrossOffsets) {
    for (PlayerTile* tile : GetNeighboursAt(transform().position() + offset)) {
      if (std::find(hit.begin(), hit.end(), tile) == hit.end()) hit.push_back(tile);
    }
  }
  const engine::Template* particle = engine::Templates::Find(neighbourDamageParticlePrefab);
  for (PlayerTile* tile : hit) {
    if (particle) engine().Instantiate(*particle, tile->transform().position() + engine::Vec3{0, 0, -0.5f}, 0);
    tile->TakeDamage();
  }
}

PlayerTile* HelicopterBomb::ChooseTarget() const {
  TileFormation* formation = Formation();
  if (!formation) return nullptr;
  engine::Vec3 from = transform().position();
  std::vector<NormalTile*> bottles;
  for (NormalTile* bottle : formation->NormalTiles()) {
    if (!bottle->IsMarkedForCollection) bottles.push_back(bottle);
  }
  std::vector<PlayerTile*> obstacles;
  for (PlayerTile* tile : formation->AllTiles()) {
    if (tile->GetComponent<SpecialTile>()) obstacles.push_back(tile);
  }
  // Both draws are made, so the generator moves on the same way whichever wins.
  PlayerTile* target = DrawFarthest(std::move(bottles), from);
  // One obstacle is enough to discard the bottle drawn above, however far away that bottle is.
  if (!obstacles.empty()) target = DrawFarthest(std::move(obstacles), from);
  return target;
}

void HelicopterBomb::TakeDamage() {
  if (_isAlreadyTriggered) return;
  StartRoutine(Co_Fly());
}

engine::Routine HelicopterBomb::Co_Fly() {
  // Set before the neighbours are hit, so damage that comes back to this bomb meanwhile starts no
  // second flight.
  _isAlreadyTriggered = true;
  DamageCrossNeighbours();
  PlayerTile* target = ChooseTarget();
  if (!target) {  // spent where it stands
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("Spent");
    co_return;
  }
  _target = target;
  // Keeps a bottle out of other helicopters' and disco bombs' choices while this one is on its
  // way.
  target->IsMarkedForCollection = true;
  _flying = true;

  DetachFromBoard();
  if (Collider2D) Collider2D->SetEnabled(false);
  if (detonateEffect) detonateEffect->Play();
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("Fly");
  if (flightAnimator) flightAnimator->Play("FlyCurve");
  LiquidTrail::SpawnBehind(flightAnimator ? flightAnimator->object() : object(), trailPrefab, trailColor);

  engine::Vec3 start = transform().position();
  // Read once at take-off: if the target moves or disappears, the flight still ends at this point.
  engine::Vec3 end = target->transform().position();
  float elapsed = 0;
  while (elapsed < flyDuration) {
    transform().SetPosition(engine::Lerp(start, end, engine::Clamp01(elapsed / flyDuration)));
    elapsed += engine().time().deltaTime();
    co_await engine::NextFrame();
  }
  // The loop stops once elapsed reaches flyDuration, usually short of the end, so the last step is
  // made here. With a duration of 0 the loop never runs and the bomb jumps straight to the target.
  transform().SetPosition(end);
  _flying = false;

  // A target lost during the flight is skipped, but the effect and the carried bomb still follow.
  // The mark comes off before the damage, so a tile that survives the hit can be chosen again.
  if (PlayerTile* landed = _target.get()) {
    landed->IsMarkedForCollection = false;
    landed->TakeDamage();
  }
  if (landEffect) landEffect->Play();
  if (const engine::Template* carried = engine::Templates::Find(landBombPrefab)) {
    engine::Object* o = engine().Instantiate(*carried, end, 0);
    if (auto* bomb = o->GetComponent<BombTile>()) {
      bomb->SetGameManager(_gameManager);
      bomb->TakeDamage();
    } else {
      engine().Destroy(o);
    }
  }
  engine().Destroy(&object());
}

int HelicopterBomb::TilesInReach(const TileFormation& formation) const {
  if (_isAlreadyTriggered) return 0;
  engine::Vec3 at = transform().position();
  // Counts tiles whose box strictly contains one of the four points. With 1 x 1 tiles on every
  // side that gives 4, plus 1 for the landing: 5, or 7 with a carried bomb.
  int around = CountTiles(formation, [at](const engine::Bounds2D& b) {
    for (engine::Vec3 offset : kCrossOffsets) {
      engine::Vec2 p = (at + offset).xy();
      if (b.min.x < p.x && b.max.x > p.x && b.min.y < p.y && b.max.y > p.y) return true;
    }
    return false;
  });
  // The far tile it lands on; a carried bomb reaches further, but where it lands is drawn.
  return around + 1 + (landBombPrefab.empty() ? 0 : 2);
}

}  // namespace pourfall
