#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "TestAssets.h"
#include "app/Scenes.h"
#include "board/CollectionHandler.h"
#include "board/NormalTile.h"
#include "board/TileFormation.h"
#include "engine/core/Template.h"
#include "engine/testing/TestHost.h"
#include "level/GameManager.h"
#include "level/assets/Assets.h"
#include "ui/GameCanvas.h"

namespace pourfall::testing {

// Goals stay open until a test closes them, and every decision the controller makes is counted.
class CountingCanvas : public GameCanvas {
 public:
  bool complete = false;
  mutable int decisions = 0;
  bool AreAllGoalsCompleted() const override {
    ++decisions;
    return complete;
  }
};

// One bottle of a code-made board: cell centre, colour index, fill.
struct Bottle {
  float x = 0, y = 0;
  int color = 0;
  float fill = 0.5f;
};

// A level scene built from code-made assets: a controller, a collection
// handler and a board of bottles at given cells with given colours and fills.
// Refills are off so no random bottle joins a board the test reasons about.
class CollectionFixture : public ::testing::Test {
 protected:
  static constexpr const char* kDrop = "TestDrop";
  static constexpr const char* kGiveNeighbours = "TestGiveNeighbours";

  void SetUp() override {
    RegisterTemplates();
    // A drop with no visuals still flies for LiquidTravelDuration.
    engine::Templates::Register({kDrop, [](engine::Object&) {}});
    engine::Templates::Register({kGiveNeighbours, [](engine::Object&) {}});
    assets.config.LiquidTravelDuration = 1;
    assets.config.TilesFallSpeed = 0.1f;
    assets.config.RefillDisabled = true;
    assets.prefabs.NormalTilePrefab = "NormalTile";
    assets.prefabs.FormationSlotPrefab = "FormationSlot";
    assets.prefabs.LiquidBubblePrefab = kDrop;
    assets.prefabs.GiveNeighboursParticlePrefab = kGiveNeighbours;
    for (const char* id : {"red", "blue", "green"}) {
      fixtures::AddColor(assets, id);
    }
    subscriptions.push_back(CollectionHandler::OnCollectionStarted.Subscribe([this] { ++started; }));
    subscriptions.push_back(CollectionHandler::OnCollectionFailed.Subscribe([this] { ++failed; }));
    subscriptions.push_back(CollectionHandler::OnCollectionFinished.Subscribe([this] { ++finished; }));
    subscriptions.push_back(TileFormation::OnBroughtDownTiles.Subscribe([this] { ++gravityPasses; }));
  }

  // Loads the board and runs one frame so every tile has started. Returns the
  // bottles in the order given.
  std::vector<engine::Ref<NormalTile>> StartBoard(const std::vector<Bottle>& bottles, uint32_t moves = 5) {
    auto level = std::make_unique<LevelData>();
    level->id = "test";
    level->Moves = moves;
    for (const Bottle& b : bottles) {
      level->FormationPrefab.tiles.push_back(
          fixtures::Bottle(b.x, b.y, assets.colors[static_cast<size_t>(b.color)].get()));
    }
    level->FormationPrefab.columns = 9;
    level->FormationPrefab.rows = 9;
    assets.allLevels.push_back(std::move(level));
    assets.levels.initialLevels = {assets.allLevels.back().get()};

    engine::Engine& e = host.engine();
    e.RegisterScene("TestLevel", [this](engine::Engine& en) {
      canvas = en.CreateObject("canvas")->AddComponent<CountingCanvas>();
      handler = en.CreateObject("CollectionHandler")->AddComponent<CollectionHandler>();
      auto* m = en.CreateObject("GameManager")->AddComponent<GameManager>();
      m->UseAssets(assets);
      m->formationPoint = en.CreateObject("point");
      if (addToScene) addToScene(en);
    });
    e.LoadSceneNow("TestLevel");
    host.Frames(1);

    std::vector<engine::Ref<NormalTile>> out;
    std::vector<NormalTile*> board = Manager().Formation->NormalTiles();
    EXPECT_EQ(board.size(), bottles.size());
    for (size_t i = 0; i < board.size() && i < bottles.size(); ++i) {
      board[i]->SetFillPercentage(bottles[i].fill);
      out.emplace_back(board[i]);
    }
    return out;
  }

  GameManager& Manager() { return *GameManager::Instance; }
  bool OnBoard(const engine::Ref<NormalTile>& t) {
    if (!t) return false;
    std::vector<NormalTile*> board = Manager().Formation->NormalTiles();
    return std::find(board.begin(), board.end(), t.get()) != board.end();
  }
  // Runs frames until `done` holds, at most `seconds`; false if it never did.
  template <class Done>
  bool RunUntil(Done done, double seconds = 30) {
    for (int i = 0; i < static_cast<int>(seconds / engine::testing::TestHost::kStep); ++i) {
      if (done()) return true;
      host.Frames(1);
    }
    return done();
  }

  Assets assets;
  engine::testing::TestHost host;
  // More of the level scene, built after the controller (set before StartBoard).
  std::function<void(engine::Engine&)> addToScene;
  CountingCanvas* canvas = nullptr;
  CollectionHandler* handler = nullptr;
  int started = 0, failed = 0, finished = 0, gravityPasses = 0;
  std::vector<engine::Subscription> subscriptions;
};

}  // namespace pourfall::testing
