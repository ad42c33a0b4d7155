#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestAssets.h"
#include "app/CurrencyRewardsManager.h"
#include "app/Scenes.h"
#include "board/CollectionHandler.h"
#include "board/FormationSlot.h"
#include "board/NormalTile.h"
#include "board/SpecialTile.h"
#include "board/TileFormation.h"
#include "bombs/BombRocket.h"
#include "bombs/BombTile.h"
#include "bombs/BombsMerger.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestHost.h"
#include "level/GameManager.h"
#include "level/assets/Assets.h"
#include "ui/GameCanvasBuilder.h"

namespace pourfall::testing {

// What happened to the stand-in tiles and bombs, in order.
inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// A special tile that only counts its hits: a box, a glass, whatever the test calls it.
class StandInTile : public SpecialTile {
 public:
  int hits = 0;
  void TakeDamage() override {
    ++hits;
    Events().push_back(object().name + " hit");
  }

 protected:
  void OnDestroy() override {
    SpecialTile::OnDestroy();
    Events().push_back(object().name + " gone");
  }
};

// One tile of a code-made board: template and cell centre.
struct Cell {
  const char* templateName;
  float x = 0, y = 0;
};

// A level scene with the real bombs, merger, collection and canvas, on a
// board the test lays out. Refills are off, so the board holds only what
// the test placed. Stand-in special tiles are "Box" and "Glass".
class BombFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTemplates();
    for (const char* name : {"Box", "Glass"}) {
      engine::Templates::Register({name, [](engine::Object& root) {
                                     root.AddComponent<engine::BoxCollider2D>();
                                     root.AddComponent<StandInTile>();
                                   }});
    }
    Events().clear();
    fixtures::UseGameCatalogue(assets);
    assets.config.LiquidTravelDuration = 1;
    assets.config.RefillDisabled = true;
    assets.config.BombsMergeDuration = 0.1f;
    assets.prefabs.LiquidBubblePrefab = "LiquidBubble";
    assets.prefabs.StraightBombPrefab = "StraightBomb";
    assets.prefabs.CrossBombPrefab = "CrossBomb";
    assets.prefabs.TNTBombPrefab = "TNTBomb";
    assets.prefabs.HelicopterBombPrefab = "HelicopterBomb";
    assets.prefabs.HelicopterStraightBombPrefab = "HelicopterStraightBomb";
    assets.prefabs.HelicopterTNTBombPrefab = "HelicopterTNTBomb";
    for (const char* id : {"red", "green", "blue", "yellow"}) fixtures::AddColor(assets, id);
    subscriptions.push_back(BombTile::OnExploded.Subscribe([this](BombTile* b) {
      exploded.push_back({b->Class(), b->transform().position().xy()});
    }));
  }
  void TearDown() override { engine::Templates::Clear(); }

  // Loads the board and runs one frame, so every tile has started.
  GameManager& StartBoard(const std::vector<Cell>& cells, uint32_t moves = 5, uint32_t anyColorGoal = 0) {
    auto level = std::make_unique<LevelData>();
    level->id = "bombs";
    level->Moves = moves;
    level->RequiredAnyColor = anyColorGoal;
    for (const Cell& c : cells) {
      TilePlacement p;
      p.templateName = c.templateName;
      p.position = {c.x, c.y};
      level->FormationPrefab.tiles.push_back(p);
    }
    level->FormationPrefab.columns = 9;
    level->FormationPrefab.rows = 9;
    assets.allLevels.push_back(std::move(level));
    assets.levels.initialLevels = {assets.allLevels.back().get()};
    engine::Engine& e = host.engine();
    if (!registered) {
      registered = true;
      e.RegisterScene("BombLevel", [this](engine::Engine& en) {
        engine::Object* camera = en.CreateObject("Main Camera");
        camera->transform.SetPosition({0, 0, -10});
        camera->AddComponent<engine::Camera>()->orthographicSize = 6;
        BuildGameCanvas(en);
        en.CreateObject("CollectionHandler")->AddComponent<CollectionHandler>();
        en.CreateObject("BombsMerger")->AddComponent<BombsMerger>();
        auto* m = en.CreateObject("GameManager")->AddComponent<GameManager>();
        m->UseAssets(assets);
        m->formationPoint = en.CreateObject("point");
      });
      e.RegisterScene("Elsewhere", [](engine::Engine& en) { en.CreateObject("nothing"); });
    }
    e.LoadSceneNow("BombLevel");
    host.Frames(1);
    return *GameManager::Instance;
  }

  TileFormation& Board() { return *GameManager::Instance->Formation; }
  // The board's tile whose centre is at (x, y); null if none.
  template <class T = PlayerTile>
  T* At(float x, float y) {
    for (PlayerTile* t : Board().AllTiles()) {
      engine::Vec3 p = t->transform().position();
      if (std::abs(p.x - x) < 0.01f && std::abs(p.y - y) < 0.01f) return dynamic_cast<T*>(t);
    }
    return nullptr;
  }
  size_t Rockets() { return host.engine().FindObjectsOfType<BombRocket>().size(); }
  // Long enough for every rocket to leave a 9 x 9 board.
  void LetRocketsFly() { host.Seconds(2); }

  struct Explosion {
    BombClass kind;
    engine::Vec2 at;
  };
  int ExplodedOf(BombClass kind) const {
    int n = 0;
    for (const Explosion& x : exploded) n += x.kind == kind;
    return n;
  }

  Assets assets;
  engine::testing::TestHost host;
  bool registered = false;
  std::vector<Explosion> exploded;
  std::vector<engine::Subscription> subscriptions;
};

}  // namespace pourfall::testing
