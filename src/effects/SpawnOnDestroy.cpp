/*
 * Spawns the listed templates from OnDisable alone, so a component switched off several times
 * leaves them behind each time, provided the time and scene checks pass.
 */
#include "effects/SpawnOnDestroy.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace pourfall {

void SpawnOnDestroy::OnDisable() {
  engine::Engine& e = engine();
  if (e.time().timeSinceSceneLoad() < kQuietAfterLoad) return;
  engine::Scene* scene = object().scene();
  if (!scene || !scene->isLoaded()) return;
  engine::Vec3 origin = transform().position();
  for (const PrefabSpawnInfo& entry : listOfPrefabs) {
    if (const engine::Template* prefab = entry.Resolve()) e.Instantiate(*prefab, origin + entry.offset, 0, nullptr);
  }
}

}  // namespace pourfall
