#include "tiles/BringToBottomTile.h"

#include <algorithm>
#include <vector>

#include "board/FormationSlot.h"
#include "board/TileFormation.h"
#include "effects/TileCollectEffect.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"
#include "level/LevelState.h"

namespace pourfall {

void BringToBottomTile::OnCreate() {
  PlayerTile::OnCreate();
  _transform = &transform();
  collectEffect = GetComponent<TileCollectEffect>();
}

void BringToBottomTile::OnStart() {
  PlayerTile::OnStart();
  _bottomPosition = GetBottomPosition();
}

void BringToBottomTile::OnUpdate() {
  if (!_alreadyCollected && distFromBottom() < kArrivedDistance) TakeDamage();
}

TileFormation* BringToBottomTile::Formation() const {
  if (_gameManager && _gameManager->Formation) return _gameManager->Formation;
  return GetComponentInParent<TileFormation>();
}

engine::Vec2 BringToBottomTile::GetBottomPosition() const {
  const engine::Vec2 at = transform().position().xy();
  // A collider without height would probe the same point for ever.
  float h = Collider2D ? Collider2D->size().y : 1.0f;
  if (!(h > 0)) h = 1;
  const TileFormation* formation = Formation();
  if (!formation) return at;
  const std::vector<PlayerTile*> board = formation->AllTiles();
  auto onBoard = [&board](engine::Collider2D* c) {
    auto* tile = c ? c->GetComponent<PlayerTile>() : nullptr;
    return tile && std::find(board.begin(), board.end(), tile) != board.end();
  };

  engine::Physics2D& physics = engine().physics();
  std::vector<engine::Collider2D*> found;
  engine::Vec2 probe = at;
  // The board holds at most as many tiles as it has, so the run ends within that many cells.
  for (size_t i = 0; i <= board.size(); ++i) {
    physics.OverlapCircleAll(probe, kProbeRadius, found);
    if (std::none_of(found.begin(), found.end(), onBoard)) break;
    probe.y -= h;
  }
  return {probe.x, probe.y + h};
}

float BringToBottomTile::distFromBottom() const { return (transform().position().xy() - _bottomPosition).Length(); }

void BringToBottomTile::TakeDamage() {
  // Before its first start the tile has no bottom point to be at.
  if (wasSpawnedForDisplayOnly || !started() || _alreadyCollected || distFromBottom() > kArrivedDistance) return;
  _alreadyCollected = true;
  if (Collider2D) Collider2D->SetEnabled(false);
  if (FormationSlot* slot = SlotAttachedTo()) slot->DetachTile();
  // The effect's authored removal takes the tile away; without one it goes at once.
  if (collectEffect) {
    collectEffect->Play();
  } else {
    engine().Destroy(&object());
  }
  OnCollected.Raise(this);
}

}  // namespace pourfall
