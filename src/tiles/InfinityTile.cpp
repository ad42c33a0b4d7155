/*
 * Turns a bottle collected next to the tile into a hit. While the tile is enabled it listens to
 * NormalTile::OnCollected, tests the position and passes a neighbour on to TakeDamage, which plays
 * the effect and raises the tile's own OnCollected.
 */
#include "tiles/InfinityTile.h"

#include "board/NormalTile.h"
#include "board/TileHelper.h"
#include "effects/TileCollectEffect.h"
#include "engine/core/Object.h"

namespace pourfall {

void InfinityTile::OnCreate() {
  PlayerTile::OnCreate();
  collectEffect = GetComponent<TileCollectEffect>();
}

void InfinityTile::OnEnable() {
  _onBottleCollected = NormalTile::OnCollected.Subscribe([this](NormalTile* t) { CheckIfCollectedNeighbour(t); });
}

void InfinityTile::OnDisable() { _onBottleCollected.Unsubscribe(); }

void InfinityTile::CheckIfCollectedNeighbour(NormalTile* tileCollected) {
  if (TileHelper::IsNeighbour(tileCollected, this)) TakeDamage();
}

void InfinityTile::TakeDamage() {
  // Copies made for display neither play nor count.
  if (wasSpawnedForDisplayOnly) return;
  if (collectEffect) collectEffect->Play();
  OnCollected.Raise(this);
}

}  // namespace pourfall
