#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "../ui/LevelSceneFixture.h"
#include "board/FormationSlot.h"
#include "effects/Liquid.h"
#include "level/assets/FormationSpec.h"
#include "tiles/GlassTile.h"
#include "tiles/MultiLevelTile.h"
#include "tiles/WardrobeTile.h"
#include "ui/UIGoal.h"

namespace pourfall::testing {

// The interface's level scene with a row of seven bottles at y = 0
// (x = -3..3) and whatever goal tiles a test places above them.
class TileSceneFixture : public LevelSceneFixture {
 protected:
  void Place(const char* templateName, TileKindId kind, float x, float y,
             nlohmann::json params = nlohmann::json::object(), int width = 1, int height = 1) {
    TilePlacement p;
    p.templateName = templateName;
    p.kind = kind;
    p.position = {x, y};
    p.width = width;
    p.height = height;
    p.params = std::move(params);
    level().FormationPrefab.tiles.push_back(p);
    level().FormationPrefab.rows = 4;
  }
  // One more bottle of the first colour at (x, y).
  void PlaceBottle(float x, float y) { level().FormationPrefab.tiles.push_back(fixtures::Bottle(x, y, color(0))); }

  template <class T>
  T* First() {
    auto tiles = GameManager::Instance->Formation->TilesOfKind<T>();
    return tiles.empty() ? nullptr : tiles.front();
  }
  // The bottle whose centre is at (x, y).
  NormalTile* BottleAt(float x, float y) {
    for (NormalTile* t : GameManager::Instance->Formation->NormalTiles()) {
      engine::Vec3 p = t->transform().position();
      if (std::fabs(p.x - x) < 0.01f && std::fabs(p.y - y) < 0.01f) return t;
    }
    return nullptr;
  }
  // Collects the bottle now, full or poured out, as the end of its "Collect" does.
  void CollectWithFill(NormalTile* bottle, float fill) {
    ASSERT_NE(bottle, nullptr);
    bottle->SetFillPercentage(fill);
    bottle->TakeDamage();
  }
  uint32_t Remaining(size_t goal) { return canvas().uiGoals().at(goal)->RemainingCount; }
};

}  // namespace pourfall::testing
