/*
 * Resolves the spawn's template by name on each call, keeping no pointer.
 */
#include "level/assets/PrefabSpawnInfo.h"

#include "engine/core/Template.h"

namespace pourfall {

const engine::Template* PrefabSpawnInfo::Resolve() const {
  return prefab.empty() ? nullptr : engine::Templates::Find(prefab);
}

}  // namespace pourfall
