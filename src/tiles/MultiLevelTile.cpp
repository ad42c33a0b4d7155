#include "tiles/MultiLevelTile.h"

#include <nlohmann/json.hpp>

#include "board/NormalTile.h"
#include "board/TileHelper.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "tiles/ObstacleParams.h"
#include "tiles/TileLevel.h"

namespace pourfall {

TileLevel* MultiLevelTile::currentLevel() const { return levels.empty() ? nullptr : levels.front().get(); }

void MultiLevelTile::ApplyParams(const nlohmann::json& params) {
  LayerParams p = LayerParamsOf(params, static_cast<int>(levels.size()), maxLayers);
  if (p.layers != static_cast<int>(levels.size())) RebuildLayers(p.layers);
  startingHealth = static_cast<uint32_t>(p.startingHealth);
}

void MultiLevelTile::RebuildLayers(int count) {
  if (!buildLayer) return;
  for (const engine::Ref<TileLevel>& level : levels) {
    if (!level) continue;
    level->object().SetActive(false);
    engine().Destroy(&level->object());
  }
  levels.clear();
  // Built innermost first, listed outermost first.
  for (int i = 0; i < count; ++i) {
    if (TileLevel* level = buildLayer(object(), i, count)) levels.insert(levels.begin(), engine::Ref<TileLevel>(level));
  }
}

void MultiLevelTile::OnCreate() {
  PlayerTile::OnCreate();
  // Keeps the innermost startingHealth layers, and at least one: a tile with
  // none could never be cleared, and its goal never met.
  if (startingHealth == 0) startingHealth = 1;
  while (levels.size() > startingHealth) {
    if (TileLevel* outer = levels.front().get()) engine().Destroy(&outer->object());
    levels.erase(levels.begin());
  }
}

void MultiLevelTile::OnEnable() {
  _onBottleCollected = NormalTile::OnCollected.Subscribe([this](NormalTile* t) { CheckIfCollectedNeighbour(t); });
}

void MultiLevelTile::OnDisable() { _onBottleCollected.Unsubscribe(); }

void MultiLevelTile::CheckIfCollectedNeighbour(NormalTile* tile) {
  if (TileHelper::IsNeighbour(tile, this)) TakeDamage();
}

void MultiLevelTile::TakeDamage() {
  if (wasSpawnedForDisplayOnly) return;
  // Layers already gone (with their objects) are passed over.
  while (!levels.empty() && !levels.front()) levels.erase(levels.begin());
  if (levels.empty()) return;
  TileLevel* layer = levels.front().get();
  levels.erase(levels.begin());
  layer->DestroySequence();
  OnLevelCompleted.Raise(this);
  if (levels.empty()) engine().Destroy(&object());
}

void MultiLevelTile::OnDestroy() {
  if (wasSpawnedForDisplayOnly) return;
  PlayerTile::OnDestroy();
  // A tile swept away with its level was never collected: nothing counts it.
  const engine::Scene* scene = object().scene();
  if (scene && !scene->isLoaded()) return;
  OnCollected.Raise(this);
}

}  // namespace pourfall
