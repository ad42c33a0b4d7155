#include "board/PlayerTile.h"

#include "board/FormationSlot.h"
#include "board/TileLayers.h"
#include "engine/core/Object.h"

namespace pourfall {

bool PlayerTile::canFall() const { return Collider2D && Collider2D->size() == engine::Vec2{1, 1}; }

FormationSlot* PlayerTile::SlotAttachedTo() const {
  for (engine::Object* o = object().parent(); o; o = o->parent()) {
    if (auto* slot = o->GetComponent<FormationSlot>()) return slot;
  }
  return nullptr;
}

void PlayerTile::OnCreate() {
  Collider2D = GetComponent<engine::BoxCollider2D>();
  // Taps, blasts and neighbours find a tile by queries; no body in the
  // simulation ever meets one, so it needs no fixture to move with it.
  if (Collider2D) Collider2D->SetSimulated(false);
  Animator = GetComponent<engine::Animator>();
  object().SetLayer(TileLayers::PlayerTile());
}

void PlayerTile::OnStart() { OnSpawned.Raise(this); }

void PlayerTile::OnDestroy() {
  if (!wasSpawnedForDisplayOnly) OnDestroyed.Raise(this);
}

}  // namespace pourfall
