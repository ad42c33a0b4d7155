#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "board/SpecialTile.h"
#include "engine/core/Notification.h"
#include "engine/core/Ref.h"

namespace pourfall {

class NormalTile;
class TileLevel;

// An obstacle of stacked layers that come off one per hit: a bottle
// collected beside it (full or poured out) or a bomb. Each layer pays as it
// goes; with the last one the tile is removed and counts for its goal.
class MultiLevelTile : public SpecialTile {
 public:
  static inline engine::Notification<MultiLevelTile*> OnLevelCompleted;  // after every removed layer
  static inline engine::Notification<MultiLevelTile*> OnCollected;       // when the tile's object goes

  // Builds layer `index` (0 the innermost) of `layerCount` as a child of the
  // tile; set by the template, so a level can ask for another number of layers.
  using LayerBuilder = std::function<TileLevel*(engine::Object& tile, int index, int layerCount)>;

  // Authored.
  uint32_t startingHealth = 1;
  std::vector<engine::Ref<TileLevel>> levels;  // outermost first
  LayerBuilder buildLayer;
  int maxLayers = 1;  // the most layers the look can show

  TileLevel* currentLevel() const;  // the layer the next hit removes; null when none is left
  size_t layersLeft() const { return levels.size(); }

  // A bottle was collected somewhere: one beside the tile is one hit.
  void CheckIfCollectedNeighbour(NormalTile* tile);
  // Removes one layer.
  void TakeDamage() override;
  // "layers" rebuilds the authored layers; "startingHealth" sets how many stay.
  void ApplyParams(const nlohmann::json& params) override;
  // Replaces the authored layers by `count` new ones from buildLayer.
  void RebuildLayers(int count);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Subscription _onBottleCollected;
};

// The kinds: classes of their own so goals, counts and tutorials tell them apart.
class BoxTile : public MultiLevelTile {
 public:
  std::optional<TileKindId> KindId() const override { return TileKindId::BoxTile; }
};
class BrickTile : public MultiLevelTile {
 public:
  std::optional<TileKindId> KindId() const override { return TileKindId::BrickTile; }
};
class GiftTile : public MultiLevelTile {
 public:
  std::optional<TileKindId> KindId() const override { return TileKindId::GiftTile; }
};
class JarTile : public MultiLevelTile {
 public:
  std::optional<TileKindId> KindId() const override { return TileKindId::JarTile; }
};
class SafeTile : public MultiLevelTile {
 public:
  std::optional<TileKindId> KindId() const override { return TileKindId::SafeTile; }
};

}  // namespace pourfall
