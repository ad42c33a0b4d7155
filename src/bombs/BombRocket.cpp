#include "bombs/BombRocket.h"

#include <algorithm>

#include "board/PlayerTile.h"
#include "board/TileFormation.h"
#include "bombs/BoardOrder.h"
#include "bombs/BombTile.h"
#include "effects/LiquidTrail.h"
#include "engine/core/Engine.h"
#include "util/InstanceList.h"

namespace pourfall {

BombRocket::BombRocket() { LiveInstances<BombRocket>().push_back(this); }

BombRocket::~BombRocket() { std::erase(LiveInstances<BombRocket>(), this); }

const std::vector<BombRocket*>& BombRocket::All() { return LiveInstances<BombRocket>(); }

void BombRocket::Initialize(TileFormation* formation, bool killingOtherBombsDisabled) {
  _formation = formation;
  _killingOtherBombsDisabled = killingOtherBombsDisabled;
}

bool BombRocket::AlreadyHit(const PlayerTile* tile) const {
  return std::any_of(_alreadyHit.begin(), _alreadyHit.end(),
                     [tile](const engine::Ref<PlayerTile>& hit) { return hit.get() == tile; });
}

void BombRocket::OnStart() {
  OnLaunched.Raise();
  LiquidTrail::SpawnBehind(object(), trailPrefab, trailColor);
  engine::Vec3 from = transform().position();
  StartRoutine(Co_Fly(from, from + transform().up() * kFlight));
}

engine::Routine BombRocket::Co_Fly(engine::Vec3 from, engine::Vec3 to) {
  float elapsed = 0;
  while (elapsed < duration) {
    co_await engine::NextFrame();
    elapsed += engine().time().deltaTime();
    transform().SetPosition(engine::Lerp(from, to, engine::Clamp01(duration > 0 ? elapsed / duration : 1)));
  }
  _landed = true;
  if (removeAfterFlight) engine().Destroy(&object());
}

PlayerTile* BombRocket::FirstTileHit() {
  // The cast runs along the board normal, so in the board's plane it is the
  // circle around the rocket: every collider under it is met at distance 0.
  engine().physics().CircleCastAll(transform().position().xy(), kHitRadius, {0, 0}, kCastDepth, _hits, layerMask);
  std::vector<PlayerTile*> tiles;
  for (const engine::CastHit2D& hit : _hits) {
    if (auto* tile = hit.collider->object().GetComponent<PlayerTile>()) tiles.push_back(tile);
  }
  if (tiles.empty()) return nullptr;
  // All at the same distance: the first is the first in the board's reading order.
  BoardOrder(_formation.get()).Sort(tiles);
  return tiles.front();
}

bool BombRocket::OnBoard(const PlayerTile* tile) const {
  if (!_formation) return false;
  std::vector<PlayerTile*> board = _formation->AllTiles();
  return std::find(board.begin(), board.end(), tile) != board.end();
}

void BombRocket::OnFixedStep() {
  PlayerTile* tile = FirstTileHit();
  if (!tile) return;
  if (_killingOtherBombsDisabled && dynamic_cast<BombTile*>(tile)) return;
  if (tile->IsMarkedForCollection) return;  // a bottle being poured
  if (!OnBoard(tile)) return;               // flying, merging or collected tiles
  if (AlreadyHit(tile)) return;
  _alreadyHit.emplace_back(tile);
  tile->TakeDamage();
}

}  // namespace pourfall
