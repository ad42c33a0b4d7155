#include "level/LevelState.h"

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "level/assets/Assets.h"

namespace pourfall {

// Spawns this close to "now" happen at once, on the same frame.
constexpr float kImmediateSpawn = 0.01f;

void LevelState::UseAssets(const Assets& assets) {
  levels = &assets.levels;
  prefabs = &assets.prefabs;
  config = &assets.config;
  tileSet = &assets.tileSet;
}

void LevelState::SetRemainingMoves(uint32_t moves) {
  _remainingMoves = moves;
  OnRemainingMovesChanged.Raise();
}

void LevelState::ConsumeMove() {
  // A pour starts only with a move left; never wrap below zero.
  if (_remainingMoves > 0) SetRemainingMoves(_remainingMoves - 1);
}

void LevelState::SpawnWithDelay(const PrefabSpawnInfo& info, const engine::Transform& transf) {
  const engine::Template* prefab = info.Resolve();
  if (!prefab) return;
  engine::Vec3 at = transf.position() + info.offset;
  StartRoutine(Co_SpawnAfter(prefab, at, info.delay));
}

engine::Routine LevelState::Co_SpawnAfter(const engine::Template* prefab, engine::Vec3 at, float delay) {
  if (delay > kImmediateSpawn) co_await engine::Wait(delay);
  engine().Instantiate(*prefab, at, 0, nullptr);
}

}  // namespace pourfall
