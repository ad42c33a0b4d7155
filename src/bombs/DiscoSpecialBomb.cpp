#include "bombs/DiscoSpecialBomb.h"

#include <algorithm>
#include <cmath>

#include "board/FormationSlot.h"
#include "board/NormalTile.h"
#include "board/TileFormation.h"
#include "effects/DestroySelfAfter.h"
#include "effects/LiquidTrail.h"
#include "effects/TileCollectEffect.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "level/LevelState.h"
#include "level/assets/PrefabsData.h"

namespace pourfall {
namespace {
constexpr float kShortestWait = 0.01f;  // seconds before a shot, even the first
constexpr float kShotLinger = 0.5f;     // seconds a shot stays after landing
constexpr engine::Vec3 kShotLift{0, 0, -1};
// Where a made bomb sits in its slot: a little low and in front of the bottles.
constexpr engine::Vec3 kMadeBombOffset{0, -0.25f, -2};
}  // namespace

void DiscoSpecialBomb::OnStart() {
  BombTile::OnStart();
  if (spawnEffect) spawnEffect->Play();
  StartRoutine(Co_AnnounceThenGoOff());
}

engine::Routine DiscoSpecialBomb::Co_AnnounceThenGoOff() {
  // Slow enough never to flash: one and a half swells a second.
  constexpr float kPulsesPerSecond = 1.5f, kSwell = 0.14f, kTau = 6.2831853f;
  float t = 0;
  while (t < announceSeconds || heldBy) {
    if (pulsing) pulsing->transform.SetLocalScale(1 + kSwell * 0.5f * (1 - std::cos(t * kPulsesPerSecond * kTau)));
    t += engine().time().deltaTime();
    co_await engine::NextFrame();
  }
  if (pulsing) pulsing->transform.SetLocalScale(1);
  TakeDamage();
}

void DiscoSpecialBomb::OnEnable() {
  BombTile::OnEnable();
  _onLastBombSpawned = OnLastBombSpawned.Subscribe([this] { ExplodeAllBombsAndFinish(); });
}

void DiscoSpecialBomb::OnDisable() {
  _onLastBombSpawned.Unsubscribe();
  BombTile::OnDisable();
}

void DiscoSpecialBomb::OnDestroy() {
  // Shots that will never come (a second round cut short by the first's end)
  // free their bottles again, so nothing passes them by for the rest of the level.
  for (engine::Ref<NormalTile>& bottle : _awaitingShot) {
    if (bottle) bottle->IsMarkedForCollection = false;
  }
  _awaitingShot.clear();
  BombTile::OnDestroy();
}

void DiscoSpecialBomb::TakeDamage() { StartRoutine(Co_DamageSequence()); }

std::vector<NormalTile*> DiscoSpecialBomb::Pool() const {
  std::vector<NormalTile*> pool;
  if (TileFormation* formation = Formation()) {
    for (NormalTile* bottle : formation->NormalTiles()) {
      if (!bottle->IsMarkedForCollection) pool.push_back(bottle);
    }
  }
  return pool;
}

bool DiscoSpecialBomb::IsGoingOff() const {
  return _roundsBeforeChoice > 0 || std::any_of(_awaitingShot.begin(), _awaitingShot.end(),
                                                [](const engine::Ref<NormalTile>& b) { return bool(b); });
}

engine::Routine DiscoSpecialBomb::Co_DamageSequence() {
  ++_roundsBeforeChoice;
  co_await engine::Wait(delayBeforeShoot);
  --_roundsBeforeChoice;
  std::vector<NormalTile*> pool = Pool();
  std::vector<engine::Ref<NormalTile>> chosen;
  while (chosen.size() < bombsAmount && !pool.empty()) {
    auto pick = static_cast<size_t>(engine::Rng().Range(static_cast<int>(pool.size())));
    pool[pick]->IsMarkedForCollection = true;  // rockets, helicopters and other discos leave it alone
    chosen.emplace_back(pool[pick]);
    _awaitingShot.emplace_back(pool[pick]);
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  const size_t n = chosen.size();
  for (size_t i = 0; i < n; ++i) {
    float delay = ((effectDuration - 0.1f) / static_cast<float>(n) + 0.0001f) * static_cast<float>(i);
    StartRoutine(Co_ShootToMakeBomb(chosen[i], delay, i + 1 == n));
  }
}

engine::Routine DiscoSpecialBomb::Co_ShootToMakeBomb(engine::Ref<NormalTile> tile, float delay, bool isLast) {
  co_await engine::Wait(std::max(delay, kShortestWait));
  if (!tile) {
    if (isLast) OnLastBombSpawned.Raise();
    co_return;
  }
  if (shootEffect) shootEffect->Play();
  engine::Ref<engine::Object> shot;
  if (const engine::Template* trail = engine::Templates::Find(trailPrefab)) {
    shot = engine().Instantiate(*trail, transform().position() + kShotLift, 0);
  }
  if (shot) {
    // Its removal comes with it, timed from its start to linger as long after
    // landing, so a shot cut off with its disco bomb does not hang in the air.
    shot->AddComponent<DestroySelfAfter>()->seconds = shootDuration + shootDuration + kShotLinger;
    LiquidTrail::SpawnBehind(*shot, shotTrailPrefab, shotTrailColor);
    engine::Vec3 start = shot->transform.position();
    engine::Vec3 end = tile->transform().position() + kShotLift;
    float elapsed = 0;
    while (elapsed < shootDuration) {
      if (!shot) break;
      shot->transform.SetPosition(engine::Lerp(start, end, engine::Clamp01(elapsed / shootDuration)));
      elapsed += engine().time().deltaTime();
      co_await engine::NextFrame();
    }
  }

  std::erase(_awaitingShot, tile);
  // The bottle may have gone, or left its slot, while the shot flew.
  FormationSlot* slot = tile ? tile->SlotAttachedTo() : nullptr;
  if (tile && slot) {
    tile->Collect();
    LevelState* manager = _gameManager ? _gameManager : LevelState::Instance;
    const engine::Template* straight =
        manager && manager->prefabs ? PrefabsData::Find(manager->Prefabs().StraightBombPrefab) : nullptr;
    if (straight) {
      engine::Object* o = engine().Instantiate(*straight, slot->transform().position() + kMadeBombOffset, 0);
      if (auto* bomb = o->GetComponent<BombTile>()) {
        bomb->KillingOtherBombsDisabled = true;
        bomb->SetGameManager(manager);
        slot->AttachTile(bomb);
        _createdBombs.emplace_back(bomb);
      } else {
        engine().Destroy(o);
      }
    }
  }
  if (isLast) OnLastBombSpawned.Raise();
}

std::vector<BombTile*> DiscoSpecialBomb::CreatedBombs() const {
  std::vector<BombTile*> alive;
  for (const engine::Ref<BombTile>& bomb : _createdBombs) {
    if (bomb) alive.push_back(bomb.get());
  }
  return alive;
}

void DiscoSpecialBomb::ExplodeAllBombsAndFinish() {
  std::vector<BombTile*> bombs = CreatedBombs();
  _createdBombs.assign(bombs.begin(), bombs.end());
  LevelState* manager = _gameManager ? _gameManager : LevelState::Instance;
  if (manager) manager->TakeDamageWithDelay({bombs.begin(), bombs.end()}, rocketsDelayBeforeExplosion);
  if (endEffect) endEffect->Play();
  engine().Destroy(&object());
}

int DiscoSpecialBomb::TilesInReach(const TileFormation& formation) const {
  (void)formation;
  // Each shot takes one bottle and leaves a bomb: worth a few tiles more than the bottle.
  return static_cast<int>(std::min<size_t>(bombsAmount, Pool().size())) * 2;
}

}  // namespace pourfall
