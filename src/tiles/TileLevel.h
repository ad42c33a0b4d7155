#pragma once

#include <string>
#include <vector>

#include "effects/AudioData.h"
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "level/assets/PrefabSpawnInfo.h"

namespace pourfall {

// One layer of a layered tile, on the layer's own object. When the tile
// loses it, the layer leaves the tile, plays its break (trigger, spawns,
// sounds) where it is and removes itself.
class TileLevel : public engine::Component {
 public:
  // Seconds a removed layer stays after its tile is gone.
  static constexpr float kFollowAfterTileGone = 1;

  // Authored.
  bool animate = false;
  engine::Animator* animator = nullptr;
  std::string animatorTriggerName;
  bool spawn = false;
  std::vector<PrefabSpawnInfo> toSpawn;
  bool playAudio = false;
  std::vector<AudioData> audioList;
  float selfDestroyAfter = 3;  // seconds after removal

  // The removal of this layer.
  void DestroySequence();
  // Removes the layer's object at once; for the end of its break animation.
  void DestroySelfForAnimator();
  void OnAnimationEvent(std::string_view name) override;

 private:
  // Dies with the layer, so a spawn later than the layer's end never happens.
  engine::Routine Co_SpawnWithDelay(PrefabSpawnInfo info);
};

}  // namespace pourfall
