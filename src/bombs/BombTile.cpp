/*
 * Supplies what the bomb kinds share: a list of live bombs kept by constructor and destructor,
 * notifications for spawning, clicking and destruction, tap handling, and helpers for rockets and
 * reach estimates. An accepted tap raises OnClicked and then goes to BombsMerger; only if no merge
 * starts does the bomb damage itself. The board is reached through the tile's own manager, or
 * through LevelState::Instance while it has none.
 */
#include "bombs/BombTile.h"

#include "board/TileFormation.h"
#include "bombs/BombRocket.h"
#include "bombs/BombsMerger.h"
#include "effects/TileCollectEffect.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "level/LevelState.h"
#include "util/Extensions.h"
#include "util/InstanceList.h"

namespace pourfall {

const char* BombClassName(BombClass kind) {
  switch (kind) {
    case BombClass::Helicopter: return "helicopter";
    case BombClass::Straight: return "straight";
    case BombClass::Cross: return "cross";
    case BombClass::TNT: return "TNT";
    case BombClass::Disco: return "disco";
  }
  return "straight";
}

BombTile::BombTile() { LiveInstances<BombTile>().push_back(this); }

BombTile::~BombTile() { std::erase(LiveInstances<BombTile>(), this); }

const std::vector<BombTile*>& BombTile::All() { return LiveInstances<BombTile>(); }

void BombTile::OnCreate() {
  PlayerTile::OnCreate();
  collectEffect = Extensions::GetOrAddComponent<TileCollectEffect>(object());
}

void BombTile::OnStart() {
  PlayerTile::OnStart();
  OnSpawned.Raise(this);
}

void BombTile::OnDestroy() {
  PlayerTile::OnDestroy();
  const engine::Scene* scene = object().scene();
  if (scene && scene->isLoaded()) OnExploded.Raise(this);
}

TileFormation* BombTile::Formation() const {
  LevelState* manager = _gameManager ? _gameManager : LevelState::Instance;
  return manager ? manager->Formation : nullptr;
}

// The angles are relative to the bomb: with the bomb turned 90, angles 0 and 180 give rockets
// turned 90 and 270. An unknown template name fires nothing.
void BombTile::FireRockets(const std::string& rocketPrefab, std::span<const float> angles,
                           bool killingOtherBombsDisabled) {
  const engine::Template* rocket = engine::Templates::Find(rocketPrefab);
  if (!rocket) return;
  engine::Vec3 at = transform().position() + engine::Vec3{0, 0, -1};
  float turn = transform().rotation();
  for (float angle : angles) {
    engine::Object* o = engine().Instantiate(*rocket, at, 0);
    if (auto* r = o->GetComponent<BombRocket>()) r->Initialize(Formation(), killingOtherBombsDisabled);
    o->transform.SetRotation(angle + turn);
  }
}

void BombTile::DetachFromBoard() { object().SetParent(nullptr, true); }

int BombTile::CountTiles(const TileFormation& formation,
                         const std::function<bool(const engine::Bounds2D&)>& reached) const {
  // A tile without a collider has no box to test, so it is left out of the count.
  int count = 0;
  for (const PlayerTile* tile : formation.AllTiles()) {
    if (tile != this && tile->Collider2D && reached(tile->Collider2D->bounds())) ++count;
  }
  return count;
}

bool BombTile::AcceptsTap() const {
  const LevelState* m = _gameManager ? _gameManager : LevelState::Instance;
  // Not TakesTaps: a level played by drawing chains still sets its bombs off by a tap.
  return m && m->State == Enums::GameState::Playing && !_isForcedDisabled;
}

void BombTile::OnPointerDown() {
  // A merge force-disables both bombs, so a second tap on either during the slide stops here and
  // cannot start another merge.
  if (!AcceptsTap()) return;
  OnClicked.Raise(this);
  BombsMerger* merger = BombsMerger::Instance;
  if (!merger || !merger->CheckForMerge(this)) TakeDamage();
}

}  // namespace pourfall
