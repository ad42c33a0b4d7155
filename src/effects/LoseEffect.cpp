/*
 * Plays the effect found on its own object at creation whenever OnGameLost is raised between
 * enable and disable; without one, PlayLoseEffect does nothing.
 */
#include "effects/LoseEffect.h"

#include "effects/TileCollectEffect.h"
#include "engine/core/Object.h"
#include "level/LevelState.h"

namespace pourfall {

void LoseEffect::PlayLoseEffect() {
  if (_effect) _effect->Play();
}

void LoseEffect::OnCreate() { _effect = GetComponent<TileCollectEffect>(); }

void LoseEffect::OnEnable() {
  _lost = LevelState::OnGameLost.Subscribe([this] { PlayLoseEffect(); });
}

void LoseEffect::OnDisable() { _lost.Unsubscribe(); }

}  // namespace pourfall
