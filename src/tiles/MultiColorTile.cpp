/*
 * Keeps a list of colours still to be collected and a list of the cubes that show them. Params
 * only record what is wanted; the level's palette turns that into colours when the tile starts.
 * From then on each collected bottle is compared with the list, and a match beside the tile
 * removes one colour and one cube. The colour list decides when the tile is done, and the cubes
 * only follow it.
 */
#include "tiles/MultiColorTile.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "board/FormationSlot.h"
#include "board/NormalTile.h"
#include "board/TileHelper.h"
#include "effects/TileCollectEffect.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "level/LevelState.h"
#include "tiles/MultiColorTileCube.h"

namespace pourfall {
namespace {

// Falls back to the global level state; null means no palette, so random entries and forced ids
// yield no cube.
const LevelData* CurrentLevel(const LevelState* manager) {
  if (!manager) manager = LevelState::Instance;
  return manager ? manager->Level : nullptr;
}

}  // namespace

void MultiColorTile::ApplyParams(const nlohmann::json& params) {
  auto list = params.find("colors");
  if (list == params.end() || !list->is_array()) return;
  colors.clear();
  _forcedIds.clear();
  for (const nlohmann::json& entry : *list) {
    if (colors.size() == kMaxCubes) break;
    const bool random = entry.value("random", true);
    colors.push_back({random, nullptr});
    // Random entries store an empty id so that _forcedIds[i] always belongs to colors[i].
    _forcedIds.push_back(random ? std::string() : entry.value("forcedData", std::string()));
  }
}

void MultiColorTile::OnEnable() {
  _onBottleCollected = NormalTile::OnCollected.Subscribe([this](NormalTile* t) { CheckCollectedValidNeighbour(t); });
}

void MultiColorTile::OnDisable() { _onBottleCollected.Unsubscribe(); }

void MultiColorTile::OnStart() {
  PlayerTile::OnStart();
  BuildCubes();
}

void MultiColorTile::BuildCubes() {
  for (engine::Ref<engine::Object>& point : cubePoints) {
    if (!point) continue;
    for (engine::Object* placeholder : point->children()) engine().Destroy(placeholder);
  }

  std::vector<const TileData*> pool;
  const LevelData* level = CurrentLevel(_gameManager);
  if (level) pool.assign(level->FinalDistinctDatas.begin(), level->FinalDistinctDatas.end());
  for (size_t i = 0; i < colors.size(); ++i) {
    const DistinctColor& entry = colors[i];
    if (entry.IsRandomData) {
      // Random entries never repeat each other; a dry pool makes no cube
      // rather than drawing from nothing.
      if (pool.empty()) continue;
      size_t drawn = static_cast<size_t>(engine::Rng().Range(static_cast<int>(pool.size())));
      _remainingColors.push_back(pool[drawn]);
      // Only random draws shrink the pool, so a random cube can still share its colour with a
      // forced one.
      pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(drawn));
      continue;
    }
    const TileData* forced = entry.ForcedData;
    // An id that is not in the palette leaves `forced` null, and the entry makes no cube.
    if (!forced && i < _forcedIds.size() && level) {
      for (const TileData* c : level->FinalDistinctDatas) {
        if (c->id == _forcedIds[i]) forced = c;
      }
    }
    if (forced) _remainingColors.push_back(forced);
  }

  // A tile cannot show more cubes than it has points for.
  size_t points = cubePoints.size();
  if (_remainingColors.size() > points) _remainingColors.resize(points);
  for (size_t i = 0; i < _remainingColors.size(); ++i) {
    engine::Object* point = cubePoints[i].get();
    if (!point || !cubePrefab) continue;
    engine::Object* o = engine().Instantiate(*cubePrefab, point);
    auto* cube = o->GetComponent<MultiColorTileCube>();
    if (!cube) cube = o->AddComponent<MultiColorTileCube>();
    cube->Initialize(_remainingColors[i], point);
    o->transform.SetLocalPosition({0, 0, 0});
    o->transform.SetLocalRotation(0);
    // A missing point or prefab skips the cube but keeps its colour, so the two lists may differ
    // in length and are not matched by index.
    _remainingCubes.push_back(cube);
  }
}

void MultiColorTile::CheckCollectedValidNeighbour(NormalTile* tile) {
  if (!tile || _remainingColors.empty()) return;
  auto colour = std::find(_remainingColors.begin(), _remainingColors.end(), tile->Data);
  // Colours are compared by address, so both sides must point to the same TileData.
  if (colour == _remainingColors.end() || !TileHelper::IsNeighbour(tile, this)) return;

  auto cube = std::find_if(_remainingCubes.begin(), _remainingCubes.end(),
                           [tile](const MultiColorTileCube* c) { return c->Data == tile->Data; });
  if (cubeEffect) cubeEffect->Play();
  // Erases one entry only: with the same colour held twice, two bottles are needed.
  _remainingColors.erase(colour);
  if (cube != _remainingCubes.end()) {
    MultiColorTileCube* gone = *cube;
    _remainingCubes.erase(cube);
    // Destroying the point takes the cube under it along; a cube without one is destroyed itself.
    engine::Object* point = gone->ParentPoint ? gone->ParentPoint.get() : &gone->object();
    engine().Destroy(point);
  }
  if (_remainingColors.empty()) {
    OnCollected.Raise(this);
    if (collectEffect) collectEffect->Play();
    // An effect that removes the tile frees its cell now, so the gravity pass
    // of this very move closes the gap rather than the next move's.
    if (collectEffect && collectEffect->selfDestroyDelay) {
      if (FormationSlot* slot = SlotAttachedTo()) slot->DetachTile();
    }
  }
}

}  // namespace pourfall
