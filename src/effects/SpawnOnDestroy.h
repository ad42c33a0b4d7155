#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "level/assets/PrefabSpawnInfo.h"

namespace pourfall {

// Leaves templates behind when it is disabled or its object is destroyed,
// at once at the object's position plus each entry's offset (delays are
// ignored). Nothing in the first 0.5 s after a scene load or while its
// scene unloads, so leaving a level scatters no effects.
class SpawnOnDestroy : public engine::Component {
 public:
  static constexpr float kQuietAfterLoad = 0.5f;  // seconds of game time

  std::vector<PrefabSpawnInfo> listOfPrefabs;  // entries without a template are skipped

 protected:
  void OnDisable() override;
};

}  // namespace pourfall
