/*
 * Starts the switched-on effects in a fixed order, passing over a trigger without an animator and
 * spawns without a current level.
 */
#include "effects/TileCollectEffect.h"

#include "effects/SoundCues.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "level/LevelState.h"

namespace pourfall {

void TileCollectEffect::Play() {
  if (animate && animator) animator->SetTrigger(animatorTriggerName);
  if (spawn && LevelState::Instance) {
    for (const PrefabSpawnInfo& entry : toSpawn) {
      if (entry.Resolve()) LevelState::Instance->SpawnWithDelay(entry, transform());
    }
  }
  if (playAudio) SoundCues::OnPlayRequested.Raise(audioList);
  // Nothing above is waited for, so `delay` counts from this call.
  if (selfDestroyDelay) engine().Destroy(&object(), delay);
}

}  // namespace pourfall
