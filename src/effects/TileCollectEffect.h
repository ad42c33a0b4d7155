#pragma once

#include <string>
#include <vector>

#include "effects/AudioData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "level/assets/PrefabSpawnInfo.h"

namespace engine {
class Animator;
}

namespace pourfall {

// The general effect player of special tiles, bombs and the lost level: an
// animation trigger, spawns through the level controller, sounds and its own
// removal, each switched on separately.
class TileCollectEffect : public engine::Component {
 public:
  std::string NOTE;  // the designer's note; no effect

  bool animate = false;
  engine::Ref<engine::Animator> animator;
  std::string animatorTriggerName;

  bool spawn = false;
  std::vector<PrefabSpawnInfo> toSpawn;  // entries without a template are skipped

  bool playAudio = false;
  std::vector<AudioData> audioList;

  bool selfDestroyDelay = false;
  float delay = 1;  // seconds of game time before the object is removed

  void Play();
};

}  // namespace pourfall
