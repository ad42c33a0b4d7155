/*
 * Listens for exploding bombs and fades the backdrop out once a disco bomb goes off with no more
 * than one still on the board.
 */
#include "bombs/SpecialBombBackground.h"

#include "board/TileFormation.h"
#include "bombs/BombTile.h"
#include "bombs/DiscoSpecialBomb.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "level/LevelState.h"

namespace pourfall {

void SpecialBombBackground::OnCreate() {
  // A second backdrop removes its whole object and skips the base setup, leaving the first in
  // place.
  if (Instance && Instance != this) {
    engine().Destroy(&object());
    return;
  }
  SingletonMB::OnCreate();
}

void SpecialBombBackground::OnEnable() {
  _onExploded = BombTile::OnExploded.Subscribe([this](BombTile* bomb) { TrySelfDestroy(bomb); });
}

void SpecialBombBackground::OnDisable() { _onExploded.Unsubscribe(); }

void SpecialBombBackground::TrySelfDestroy(BombTile* bombTile) {
  if (_fading || Instance != this || !dynamic_cast<DiscoSpecialBomb*>(bombTile)) return;
  // Stays 0 without a level or formation, so the fade goes ahead then too.
  size_t discos = 0;
  if (LevelState* manager = LevelState::Instance; manager && manager->Formation) {
    discos = manager->Formation->TilesOfKind<DiscoSpecialBomb>().size();
  }
  // The disco bomb going now may still be counted.
  if (discos > 1) return;
  _fading = true;
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("FadeOut");
  // Removes this component alone, so the object remains to play the animation.
  engine().Destroy(this);
}

}  // namespace pourfall
