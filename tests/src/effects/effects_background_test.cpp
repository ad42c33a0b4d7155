/*
 * Checks what surrounds the board: which background a level gets, how large the backdrop behind
 * the tiles is and how far the camera zooms out. The first tests call the calculations directly
 * with tables of values or stub tiles. The later ones load a whole level scene through
 * BackgroundOf and look at the objects it produced. That scene reads the asset settings and the
 * list of backgrounds when it loads, so a test has to change them before its first BackgroundOf
 * call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestAssets.h"
#include "app/Scenes.h"
#include "board/BackgroundSpawner.h"
#include "board/PlayerTile.h"
#include "board/TileFormation.h"
#include "effects/BackdropPanel.h"
#include "effects/BackgroundTemplates.h"
#include "effects/CameraAutoSize.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/testing/TestHost.h"
#include "level/GameData.h"
#include "level/GameManager.h"
#include "level/assets/Assets.h"

namespace pourfall {
namespace {

using engine::Vec2;
using engine::Vec3;
using engine::testing::TestHost;

TEST(BackgroundIndexTest, LevelsShareABackgroundInRunsOfE) {
  struct Case {
    int level, every, index;
  };
  // Levels count from 1 and the expected index is (level - 1) / every, rounded down: level 6 with
  // runs of three gives 5 / 3 = 1, level 7 gives 6 / 3 = 2. Level -2 would come out at -1 by that
  // sum and must be held at 0.
  const Case cases[] = {
      {1, 3, 0}, {3, 3, 0},  {4, 3, 1}, {6, 3, 1}, {7, 3, 2},  // runs of three
      {1, 1, 0}, {2, 1, 1},                                    // every level its own
      {1, 0, 0}, {4, 0, 0},  {7, 0, 0},                        // E = 0: always the first, no division
      {0, 3, 0}, {-2, 3, 0},                                   // no level yet: never negative
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BackgroundSpawner::BackgroundIndex(c.level, c.every), c.index) << "level " << c.level << " E " << c.every;
  }
}

// Gives the size calculation a tile it can use; only position and collider matter, so damage does
// nothing.
class TileStub : public PlayerTile {
 public:
  void TakeDamage() override {}
};

class FormationSizeTest : public ::testing::Test {
 protected:
  PlayerTile* Tile(Vec2 at, Vec2 collider) {
    engine::Object* o = host.Create("tile");
    o->transform.SetPosition({at.x, at.y, 0});
    o->AddComponent<engine::BoxCollider2D>()->SetSize(collider);
    return o->AddComponent<TileStub>();
  }
  TestHost host;
};

TEST_F(FormationSizeTest, EachSideUsesItsOwnTilesCollider) {
  std::vector<PlayerTile*> tiles = {
      Tile({-1, 0}, {1, 1}),  // left edge: -1.5
      Tile({0, -2}, {1, 3}),  // bottom edge: -3.5
      Tile({2, 1}, {2, 1}),   // right edge: 3, top edge: 1.5
  };
  Vec2 size = BackgroundSpawner::FormationSize(tiles, 0.25f);
  // The margin is added once per axis and not once per side, which gives 4.75 by 5.25 here.
  EXPECT_FLOAT_EQ(size.x, 3 - (-1.5f) + 0.25f);
  EXPECT_FLOAT_EQ(size.y, 1.5f - (-3.5f) + 0.25f);
}

TEST_F(FormationSizeTest, TiesGoToTheFirstOnTheLowSideAndTheLastOnTheHighSide) {
  // Two tiles share the smallest and the largest x and y; their colliders differ.
  std::vector<PlayerTile*> tiles = {
      Tile({0, 0}, {1, 1}),
      Tile({0, 0}, {3, 3}),
  };
  // The outermost tile is picked by its centre, not by its collider's edge. That is why the result
  // is 0.5 + 1.5 = 2, although the larger collider alone is 3 wide.
  Vec2 size = BackgroundSpawner::FormationSize(tiles, 0);
  // left and bottom: the first (half 0.5); right and top: the last (half 1.5).
  EXPECT_FLOAT_EQ(size.x, 2);
  EXPECT_FLOAT_EQ(size.y, 2);
  // With no tiles the margin is left out too, so the size is exactly zero.
  EXPECT_EQ(BackgroundSpawner::FormationSize({}, 0.25f), (Vec2{0, 0}));
}

TEST(CameraAutoSizeTest, BoardWidthDecidesTheZoomWithAFloorOfSix) {
  // From five columns up the size is the column count plus 1.25. Four columns would give 5.25,
  // which the floor raises to 6.
  const std::pair<int, float> cases[] = {{1, 6}, {4, 6}, {5, 6.25f}, {7, 8.25f}, {9, 10.25f}};
  for (auto [columns, size] : cases) EXPECT_FLOAT_EQ(CameraAutoSize::SizeFor(columns), size) << columns;
}

// The level scene's controller with the real backgrounds and backdrop, seven
// one-row levels of five columns; E = 3, two backgrounds unless a test changes it.
class BackgroundSpawnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Templates must be registered first, because the scene below looks them up by name when it
    // loads.
    RegisterTemplates();
    assets.prefabs.NormalTilePrefab = "NormalTile";
    assets.prefabs.FormationSlotPrefab = "FormationSlot";
    assets.config.ChangeBackgroundEvery = 3;
    fixtures::AddColor(assets, "red");
    for (const char* id : {"001", "002", "003", "004", "005", "006", "007"}) {
      fixtures::AddRowLevel(assets, id, 5, 3);
      assets.levels.initialLevels.push_back(assets.allLevels.back().get());
    }
    // The function runs again at each load and refers to this fixture, so it picks up whatever the
    // test has changed in the meantime.
    host.engine().RegisterScene("TestLevel", [this](engine::Engine& e) {
      engine::Object* camera = e.CreateObject("Main Camera");
      camera->transform.SetPosition({0, 0, -10});
      // Starts at a size that no test expects, so a correct zoom can only come from
      // CameraAutoSize.
      camera->AddComponent<engine::Camera>()->orthographicSize = 1;
      camera->AddComponent<CameraAutoSize>();
      engine::Object* point = e.CreateObject("FormationPoint");
      point->transform.SetPosition({0, -1, 0});
      auto* m = e.CreateObject("GameManager")->AddComponent<GameManager>();
      m->UseAssets(assets);
      m->formationPoint = point;
      engine::Object* holder = e.CreateObject("BackgroundSpawner");
      // A child that the spawner has to clear away. If it stayed, BackgroundOf would report two
      // children instead of a name.
      e.CreateObject("authored leftover", holder);
      spawner = holder->AddComponent<BackgroundSpawner>();
      for (const char* name : backgrounds) spawner->backgroundPrefabs.push_back(engine::Templates::Find(name));
      spawner->formationBackgroundPrefab = engine::Templates::Find(kFormationBackgroundTemplate);
    });
  }
  // The registry is shared by the whole program, so templates left in it would reach the next
  // test.
  void TearDown() override { engine::Templates::Clear(); }

  // Plays level `level` and returns the name of the background it shows.
  std::string BackgroundOf(int level) {
    // The level played is the one after the last finished, hence level - 1.
    GameData::SetLevelsFinished(level - 1);
    host.engine().LoadSceneNow("TestLevel");
    host.Frames(2);  // started, then the leftovers are gone
    const auto& children = spawner->object().children();
    return children.size() == 1 ? children[0]->name : "(" + std::to_string(children.size()) + " children)";
  }

  // Members are destroyed in reverse order, so the host and its scene go before the assets they
  // were set up with.
  Assets assets;
  std::vector<const char*> backgrounds = {kBackgroundTemplates[0], kBackgroundTemplates[1]};
  BackgroundSpawner* spawner = nullptr;
  TestHost host;
};

TEST_F(BackgroundSpawnerTest, LevelsThreeFourAndSevenCycleThroughTwoBackgrounds) {
  EXPECT_EQ(BackgroundOf(3), backgrounds[0]);
  EXPECT_EQ(BackgroundOf(4), backgrounds[1]);
  // Level 7 has index 2, which wraps to 0 in a list of two.
  EXPECT_EQ(BackgroundOf(7), backgrounds[0]) << "the list cycles";
  EXPECT_EQ(spawner->object().children()[0]->transform.localPosition(), (Vec3{0, 0, 1}));
}

TEST_F(BackgroundSpawnerTest, ZeroEveryKeepsTheFirstBackground) {
  assets.config.ChangeBackgroundEvery = 0;
  EXPECT_EQ(BackgroundOf(4), backgrounds[0]);
  EXPECT_EQ(BackgroundOf(7), backgrounds[0]);
}

TEST_F(BackgroundSpawnerTest, BackdropSitsBehindTheBoardAtItsSize) {
  BackgroundOf(1);
  std::vector<BackdropPanel*> panels = host.engine().FindObjectsOfType<BackdropPanel>();
  ASSERT_EQ(panels.size(), 1u);
  engine::Object* backdrop = panels[0]->object().parent();
  ASSERT_NE(backdrop, nullptr);
  // The backdrop has no parent, so it is not among the spawner's children that BackgroundOf
  // counts.
  EXPECT_EQ(backdrop->parent(), nullptr);
  EXPECT_EQ(backdrop->transform.position(), (Vec3{0, -1, 0.5f}));
  // Five 1-unit bottles in a row: 5 x 1, plus the margin each way.
  EXPECT_FLOAT_EQ(panels[0]->size().x, 5.25f);
  EXPECT_FLOAT_EQ(panels[0]->size().y, 1.25f);
  EXPECT_FLOAT_EQ(host.engine().mainCamera()->orthographicSize, 6.25f) << "five columns";
  EXPECT_NEAR(BackgroundSpawner::GetFormationCenter().x, 0, 1e-5f);
  EXPECT_NEAR(BackgroundSpawner::GetFormationCenter().y, -1, 1e-5f);
}

TEST_F(BackgroundSpawnerTest, MissingTemplatesSpawnNothingAndDoNotFail) {
  backgrounds.clear();
  // Level 4 becomes a row of four columns.
  auto& board = assets.allLevels[3]->FormationPrefab;
  // The column count and the tile list have to shrink together to describe a row of four.
  board.columns = 4;
  board.tiles.pop_back();
  EXPECT_EQ(BackgroundOf(4), "(0 children)");
  EXPECT_FLOAT_EQ(host.engine().mainCamera()->orthographicSize, 6) << "four columns";
}

}  // namespace
}  // namespace pourfall
