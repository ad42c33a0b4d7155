/*
 * Puts content in place of a layered tile's placeholders. The template name is read only at
 * creation, so parameters that change it must be applied before then.
 */
#include "tiles/WardrobeTile.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "tiles/ObstacleParams.h"

namespace pourfall {

void WardrobeTile::ApplyParams(const nlohmann::json& params) {
  MultiLevelTile::ApplyParams(params);
  contentPrefab = WardrobeContentOf(params, contentPrefab);
}

void WardrobeTile::OnCreate() {
  MultiLevelTile::OnCreate();
  const engine::Template* piece = engine::Templates::Find(contentPrefab);
  for (const engine::Ref<engine::Object>& point : contentPrefabPoints) {
    if (!point) continue;
    // An unknown template name adds nothing, yet the placeholders still go.
    if (piece) engine().Instantiate(*piece, point->transform.position(), 0, point->parent());
    engine().Destroy(point.get());
  }
  contentPrefabPoints.clear();
}

}  // namespace pourfall
