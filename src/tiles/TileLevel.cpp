#include "tiles/TileLevel.h"

#include "effects/PositionFollower.h"
#include "effects/SoundCues.h"
#include "engine/core/Engine.h"

namespace pourfall {

void TileLevel::DestroySequence() {
  engine::Object* parent = object().parent();
  // Keeps its place beside the tile while the tile is there.
  if (parent) object().AddComponent<PositionFollower>()->Follow(parent->transform, kFollowAfterTileGone);
  object().SetParent(nullptr);
  if (animate && animator) animator->SetTrigger(animatorTriggerName);
  if (spawn) {
    for (const PrefabSpawnInfo& info : toSpawn) {
      if (info.Resolve()) StartRoutine(Co_SpawnWithDelay(info));
    }
  }
  if (playAudio) SoundCues::OnPlayRequested.Raise(audioList);
  engine().Destroy(&object(), selfDestroyAfter);
}

engine::Routine TileLevel::Co_SpawnWithDelay(PrefabSpawnInfo info) {
  co_await engine::Wait(info.delay);
  // Looked up again: templates are found by name when they are needed.
  if (const engine::Template* prefab = info.Resolve()) {
    engine().Instantiate(*prefab, transform().position() + info.offset, 0, nullptr);
  }
}

void TileLevel::DestroySelfForAnimator() { engine().Destroy(&object()); }

void TileLevel::OnAnimationEvent(std::string_view name) {
  if (name == "DestroySelfForAnimator") DestroySelfForAnimator();
}

}  // namespace pourfall
