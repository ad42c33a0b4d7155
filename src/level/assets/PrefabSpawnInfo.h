#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {
struct Template;
}

namespace pourfall {

// A template to spawn at the spawner's position plus offset, delay seconds later.
struct PrefabSpawnInfo {
  std::string prefab;
  engine::Vec3 offset;
  float delay = 0;

  // Null when no template of that name is registered; callers skip the spawn.
  const engine::Template* Resolve() const;
};

}  // namespace pourfall
