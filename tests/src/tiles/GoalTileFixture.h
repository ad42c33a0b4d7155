#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "TestAssets.h"
#include "app/CurrencyRewardsManager.h"
#include "app/Scenes.h"
#include "board/CollectionHandler.h"
#include "board/NormalTile.h"
#include "board/TileFormation.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestHost.h"
#include "feedback/HapticsManager.h"
#include "level/GameData.h"
#include "level/GameManager.h"
#include "level/assets/Assets.h"
#include "level/assets/TileKind.h"
#include "ui/GameCanvas.h"
#include "ui/GameCanvasBuilder.h"
#include "ui/UIGoal.h"

namespace pourfall::testing {

// A level scene with the real counters, currency, collection and haptics, on
// a board of bottles and goal tiles placed cell by cell. Counting tiles
// vibrate a medium impact, eggs a heavy one. Its palette is red,
// green and blue; refills are off, so no random bottle joins the board.
class GoalTileFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTemplates();
    fixtures::UseGameCatalogue(assets);
    assets.config.RefillDisabled = true;
    assets.config.LiquidTravelDuration = 0.2f;
    for (const char* id : {"red", "green", "blue"}) fixtures::AddColor(assets, id);
    auto level = std::make_unique<LevelData>();
    level->id = "001";
    level->Moves = 10;
    for (const TileData* c : {red(), green(), blue()}) level->RequiredColors.push_back({0, {false, c}});
    level->FormationPrefab.columns = 7;
    level->FormationPrefab.rows = 7;
    assets.allLevels.push_back(std::move(level));
    assets.levels.initialLevels = {assets.allLevels.back().get()};
    GameData::SetHapticsSetting(true);

    host.engine().RegisterScene("TestLevel", [this](engine::Engine& en) {
      engine::Object* camera = en.CreateObject("Main Camera");
      camera->transform.SetPosition({0, 0, -10});
      camera->AddComponent<engine::Camera>()->orthographicSize = 6;
      BuildGameCanvas(en);
      en.CreateObject("CurrencyRewardsManager")->AddComponent<CurrencyRewardsManager>();
      en.CreateObject("CollectionHandler")->AddComponent<CollectionHandler>();
      en.CreateObject("HapticsManager")->AddComponent<HapticsManager>()->UseGamePresets();
      auto* m = en.CreateObject("GameManager")->AddComponent<GameManager>();
      m->UseAssets(assets);
      m->formationPoint = en.CreateObject("point");
    });
  }

  void TearDown() override { engine::Templates::Clear(); }

  const TileData* red() const { return assets.colors[0].get(); }
  const TileData* green() const { return assets.colors[1].get(); }
  const TileData* blue() const { return assets.colors[2].get(); }
  LevelData& level() { return *assets.allLevels.back(); }

  // A tile of a registered kind at cell centre (x, y); bottles take `color`.
  void Place(const char* templateName, float x, float y, const TileData* color = nullptr,
             nlohmann::json params = nlohmann::json::object()) {
    TilePlacement p = fixtures::Bottle(x, y, color);
    p.templateName = templateName;
    const TileKind* kind = FindTileKind(templateName);
    ASSERT_NE(kind, nullptr) << templateName;
    p.kind = kind->id;
    p.params = std::move(params);
    level().FormationPrefab.tiles.push_back(p);
  }
  void Bottle(float x, float y, const TileData* color) { Place("NormalTile", x, y, color); }

  // Loads the level and runs its first frame, in which every tile starts.
  GameManager& Start() {
    level().ValidateEverything();
    host.engine().LoadSceneNow("TestLevel");
    host.Frames(1);
    return *GameManager::Instance;
  }

  TileFormation& board() { return *GameManager::Instance->Formation; }
  template <class T>
  T* First() {
    std::vector<T*> all = board().TilesOfKind<T>();
    return all.empty() ? nullptr : all.front();
  }
  template <class T>
  bool OnBoard(const T* tile) {
    std::vector<PlayerTile*> all = board().AllTiles();
    return std::find(all.begin(), all.end(), tile) != all.end();
  }
  NormalTile* BottleAt(float x, float y) {
    for (NormalTile* b : board().NormalTiles()) {
      engine::Vec3 p = b->transform().position();
      if (p.x == x && p.y == y) return b;
    }
    return nullptr;
  }
  // The counter of tiles of class T; null if there is none.
  template <class T>
  const UIGoal* Counter() {
    for (const UIGoal* g : GameManager::Instance->GameCanvas->uiGoals()) {
      if (g->GoalType == typeid(T)) return g;
    }
    return nullptr;
  }
  // Takes the bottle off the board as a pour would, then runs gravity and lets the falls end.
  void Clear(NormalTile* bottle) {
    ASSERT_NE(bottle, nullptr);
    bottle->Collect();
    board().BringDownTiles();
    host.Seconds(0.5);
  }
  uint32_t Earned() const { return CurrencyRewardsManager::Instance->CurrencyEarnedThisLevel(); }
  // Vibrations of that pattern so far; the game's presets give each event its own.
  size_t Vibrations(engine::HapticPattern pattern) {
    const auto& played = host.engine().Service<engine::Haptics>().silent()->played();
    return static_cast<size_t>(std::count(played.begin(), played.end(), pattern));
  }
  size_t ObjectsNamed(const std::string& name) {
    size_t n = 0;
    for (engine::Object* o : host.engine().AllObjects()) n += o->name == name;
    return n;
  }

  Assets assets;
  engine::testing::TestHost host;
};

}  // namespace pourfall::testing
