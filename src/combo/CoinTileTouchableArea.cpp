/*
 * Turns the pointer resting on a bottle into the static OnMouseEntered event, from which
 * CPITileMerger builds its chain.
 */
#include "combo/CoinTileTouchableArea.h"

#include "board/NormalTile.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"

namespace pourfall {

void CoinTileTouchableArea::OnCreate() {
  associatedCoinTile = GetComponent<NormalTile>();
  _collider = GetComponent<engine::Collider2D>();
  if (_collider) _collider->SetTrigger(true);
}

void CoinTileTouchableArea::OnPointerOver() {
  NormalTile* bottle = associatedCoinTile;
  if (!bottle || bottle->IsMarkedForCollection) return;
  engine::Vec3 pointer = engine().input().pointerWorldPosition();
  // Being over the collider is not enough: the pointer must also be nearer than kReach to the
  // bottle's position.
  if (engine::BoardDistance(pointer, bottle->transform().position()) >= kReach) return;
  OnMouseEntered.Raise(bottle);
}

}  // namespace pourfall
