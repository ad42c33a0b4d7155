#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "board/PlayerTile.h"
#include "engine/core/Notification.h"
#include "engine/core/Ref.h"
#include "level/assets/DistinctColor.h"

namespace engine {
class Object;
struct Template;
}  // namespace engine

namespace pourfall {

class MultiColorTileCube;
class NormalTile;
class TileCollectEffect;

// A goal tile holding one to four small cubes in the level's liquid colours.
// A cube goes when a bottle of its colour is collected right next to the
// tile; with the last one gone the tile is collected. Bombs do nothing to it.
class MultiColorTile : public PlayerTile {
 public:
  static inline engine::Notification<MultiColorTile*> OnCollected;

  static constexpr size_t kMaxCubes = 4;

  // Authored.
  const engine::Template* cubePrefab = nullptr;
  std::vector<engine::Ref<engine::Object>> cubePoints;  // at least as many as colors
  engine::Ref<TileCollectEffect> cubeEffect;            // played as each cube goes
  engine::Ref<TileCollectEffect> collectEffect;         // played when the last one goes
  std::vector<DistinctColor> colors;                    // one entry per cube, 1 to 4

  const std::vector<const TileData*>& remainingColors() const { return _remainingColors; }
  const std::vector<MultiColorTileCube*>& remainingCubes() const { return _remainingCubes; }

  // "colors": forced entries name colours of the level's palette, which they
  // are looked up in when the cubes are built.
  void ApplyParams(const nlohmann::json& params) override;
  void CheckCollectedValidNeighbour(NormalTile* tile);
  // Rockets, blasts and merges leave the tile as it is.
  void TakeDamage() override {}
  std::optional<TileKindId> KindId() const override { return TileKindId::MultiColorTile; }

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void BuildCubes();

  std::vector<const TileData*> _remainingColors;
  std::vector<MultiColorTileCube*> _remainingCubes;
  // Colour ids of forced entries read from params, resolved against the palette at start.
  std::vector<std::string> _forcedIds;
  engine::Subscription _onBottleCollected;
};

}  // namespace pourfall
