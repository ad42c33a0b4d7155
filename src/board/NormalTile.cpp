#include "board/NormalTile.h"

#include "board/BoardTemplates.h"
#include "board/FormationSlot.h"
#include "board/TileLayers.h"
#include "engine/core/Engine.h"

namespace pourfall {

void NormalTile::OnCreate() {
  PlayerTile::OnCreate();
  object().SetLayer(TileLayers::NormalTile());
}

void NormalTile::OnStart() {
  PlayerTile::OnStart();
  OnSpawned.Raise(this);
}

void NormalTile::InitializeData(const TileData* data, GameManager* gameManager) {
  Data = data;
  if (liquidRenderer && data) liquidRenderer->SetMaterial(LiquidMaterialFor(*data));
  _fillPercentage = engine::Rng().Range(0.15f, 0.65f);
  _gameManager = gameManager;
}

void NormalTile::TakeDamage() {
  if (wasSpawnedForDisplayOnly) return;
  OnCollected.Raise(this);
  SelfDestroy();
}

void NormalTile::SelfDestroy() { engine().Destroy(&object()); }

// Placeholders until the bottle's animations and physics land.
void NormalTile::Collect() {
  if (FormationSlot* slot = SlotAttachedTo()) slot->DetachTile();
  TakeDamageForAnimator();
}
void NormalTile::DestroyAnimation() {}
void NormalTile::WrongTilePressed() {}
void NormalTile::FallIn(float delay) { (void)delay; }
void NormalTile::EnablePhysics(bool val) { (void)val; }

}  // namespace pourfall
