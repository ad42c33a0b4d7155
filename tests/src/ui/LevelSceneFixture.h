#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestAssets.h"
#include "app/CurrencyRewardsManager.h"
#include "app/Scenes.h"
#include "board/CollectionHandler.h"
#include "board/NormalTile.h"
#include "board/TileFormation.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestHost.h"
#include "level/GameData.h"
#include "level/GameManager.h"
#include "level/assets/Assets.h"
#include "ui/GameCanvas.h"
#include "ui/GameCanvasBuilder.h"

namespace pourfall::testing {

// A level scene made from code-made assets, with the real interface: a row
// of seven bottles, three colours, goals as each test sets them.
class LevelSceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTemplates();
    fixtures::UseGameCatalogue(assets);
    for (const char* id : {"red", "green", "blue"}) fixtures::AddColor(assets, id);
    for (const char* id : {"001", "002"}) fixtures::AddRowLevel(assets, id, 7, 3);
    assets.levels.initialLevels = {assets.allLevels[0].get(), assets.allLevels[1].get()};

    engine::Engine& e = host.engine();
    RegisterScenes(e, assets, startup);
    e.RegisterScene("TestLevel", [this](engine::Engine& en) {
      engine::Object* camera = en.CreateObject("Main Camera");
      camera->transform.SetPosition({0, 0, -10});
      camera->AddComponent<engine::Camera>()->orthographicSize = 6;
      BuildGameCanvas(en);
      en.CreateObject("CurrencyRewardsManager")->AddComponent<CurrencyRewardsManager>();
      en.CreateObject("CollectionHandler")->AddComponent<CollectionHandler>();
      auto* m = en.CreateObject("GameManager")->AddComponent<GameManager>();
      m->UseAssets(assets);
      m->formationPoint = en.CreateObject("point");
      if (addToScene) addToScene(en);
    });
  }

  // Templates are registered globally; leave none behind for other suites.
  void TearDown() override { engine::Templates::Clear(); }

  LevelData& level(int i = 0) { return *assets.allLevels[static_cast<size_t>(i)]; }
  const TileData* color(int i) { return assets.colors[static_cast<size_t>(i)].get(); }
  // A goal entry for a named colour.
  static RequiredColor Forced(uint32_t amount, const TileData* data) { return {amount, {false, data}}; }

  GameManager& StartLevel() {
    host.engine().LoadSceneNow("TestLevel");
    host.Frames(1);
    return *GameManager::Instance;
  }
  GameCanvas& canvas() { return *GameManager::Instance->GameCanvas; }

  // A bottle of the board, given that colour.
  NormalTile* Bottle(const TileData* data, size_t index = 0) {
    NormalTile* t = GameManager::Instance->Formation->NormalTiles().at(index);
    t->InitializeData(data, GameManager::Instance);
    return t;
  }

  // One pour that spends a move, then the decision.
  void PlayMove() {
    CollectionHandler::OnCollectionStarted.Raise();
    CollectionHandler::OnCollectionFinished.Raise();
  }

  Assets assets;
  StartupOptions startup;  // a fixture's constructor may change it; read by SetUp
  engine::testing::TestHost host;
  // More of the level scene, built after the controller.
  std::function<void(engine::Engine&)> addToScene;
};

}  // namespace pourfall::testing
