/*
 * Drives a GameManager through whole levels inside a TestHost, raising the collection events by
 * hand instead of pouring real bottles. SetUp registers the templates and the scene "TestLevel"; a
 * test then stores any progress or currency it needs and calls StartLevel, in that order where the
 * start depends on the stored value. From there PlayMove or a single raised event leads the
 * manager to its decision, and the test reads its state, the stored data and the end screens. The
 * canvas pointer and the manager belong to the loaded scene, so a reload replaces both.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestAssets.h"
#include "app/Scenes.h"
#include "board/CollectionHandler.h"
#include "board/NormalTile.h"
#include "board/TileFormation.h"
#include "engine/core/Template.h"
#include "engine/testing/TestHost.h"
#include "level/GameData.h"
#include "level/GameManager.h"
#include "level/assets/Assets.h"
#include "ui/FailScreen.h"
#include "ui/GameCanvas.h"

namespace pourfall {
namespace {

using engine::testing::TestHost;

// Goals stay open until a test closes them.
class OpenGoalsCanvas : public GameCanvas {
 public:
  bool complete = false;
  bool AreAllGoalsCompleted() const override { return complete; }
};

class GameManagerTest : public ::testing::Test {
 protected:
  // The prefab names set here must match the registered template names exactly, because the
  // screens are looked up by that string.
  void SetUp() override {
    RegisterTemplates();
    // Stand-in end screens: the real ones arrive with the interface.
    engine::Templates::Register({"TestFailScreen", [](engine::Object& o) { o.AddComponent<FailScreen>(); }});
    // An object without components is enough for the win, since the tests look at the state and
    // the event, not at this screen.
    engine::Templates::Register({"TestWinScreen", [](engine::Object&) {}});

    fixtures::UseGameCatalogue(assets);
    assets.prefabs.FailScreenPrefab = "TestFailScreen";
    assets.prefabs.WinScreenPrefab = "TestWinScreen";
    for (const char* id : {"red", "green", "blue"}) fixtures::AddColor(assets, id);
    // 7 is the number of bottles in the row and 3 the number of moves; later tests expect exactly
    // these.
    for (const char* id : {"001", "002"}) fixtures::AddRowLevel(assets, id, 7, 3);
    // These are plain pointers into allLevels, which must keep its entries alive as long as the
    // lists are used.
    assets.levels.initialLevels = {assets.allLevels[0].get(), assets.allLevels[1].get()};

    engine::Engine& e = host.engine();
    RegisterScenes(e, assets);
    // The level scene with a canvas whose goals the test controls.
    e.RegisterScene("TestLevel", [this](engine::Engine& en) {
      // The scene function runs again on a reload, so canvas then points to the new object and a
      // goal flag set earlier is gone.
      canvas = en.CreateObject("canvas")->AddComponent<OpenGoalsCanvas>();
      auto* m = en.CreateObject("GameManager")->AddComponent<GameManager>();
      m->UseAssets(assets);
      m->formationPoint = en.CreateObject("point");
    });
  }

  // The extra frame lets the components start before a test looks at them. The returned reference
  // dies with its scene, so a test that reloads keeps an engine::Ref or asks GameManager::Instance
  // again.
  GameManager& StartLevel() {
    host.engine().LoadSceneNow("TestLevel");
    host.Frames(1);
    return *GameManager::Instance;
  }

  // One pour that spends a move, then the decision.
  void PlayMove() {
    // The start takes the move off, so the count is already lowered when the finish asks for the
    // decision.
    CollectionHandler::OnCollectionStarted.Raise();
    CollectionHandler::OnCollectionFinished.Raise();
  }

  // Declared before host, hence destroyed after it: the scene functions and the managers inside
  // the engine refer to these assets.
  Assets assets;
  OpenGoalsCanvas* canvas = nullptr;
  TestHost host;
};

TEST_F(GameManagerTest, StartsTheLevelFromStoredProgress) {
  // One finished level selects the second entry, "002", and numbers it 1 + 1 = 2.
  GameData::SetLevelsFinished(1);
  int movesChanged = 0;
  // Subscribed before the level starts, because the one change expected below is raised during the
  // start.
  auto sub = GameManager::OnRemainingMovesChanged.Subscribe([&] { ++movesChanged; });
  GameManager& m = StartLevel();
  EXPECT_EQ(m.Level->id, "002");
  EXPECT_EQ(m.Level->LevelAsInt, 2);
  EXPECT_EQ(m.RemainingMoves(), 3u);
  EXPECT_EQ(movesChanged, 1);
  EXPECT_EQ(m.State, Enums::GameState::Playing);
  EXPECT_EQ(m.GameCanvas, canvas);

  // The board is placed and every bottle sits in a slot with a palette colour.
  ASSERT_NE(m.Formation, nullptr);
  EXPECT_EQ(m.Formation->Slots().size(), 7u);
  EXPECT_EQ(m.Formation->EmptySlots().size(), 0u);
  for (NormalTile* t : m.Formation->NormalTiles()) {
    EXPECT_NE(t->Data, nullptr);
    EXPECT_EQ(t->gameManager(), &m) << "tiles get their controller when started";
  }
}

TEST_F(GameManagerTest, ColumnRecordsCentreSevenColumnsOnZero) {
  GameManager& m = StartLevel();
  ASSERT_EQ(m.columnInfos.size(), 7u);
  // ColumnIndex counts from 1 while the vector counts from 0: entry 0 is column 1 at x = -3, entry
  // 3 is column 4 at 0, entry 6 is column 7 at 3.
  for (uint32_t i = 0; i < 7; ++i) {
    EXPECT_EQ(m.columnInfos[i].ColumnIndex, i + 1);
    EXPECT_FLOAT_EQ(m.columnInfos[i].ColumnXPos, static_cast<float>(i) - 3.0f);
  }
}

// With one move left and the goals met, both end conditions hold at the same decision, 0 moves and
// all goals done. The goals must be looked at first, or the player would lose or be offered moves.
TEST_F(GameManagerTest, LastMoveThatCompletesTheGoalsWinsWithoutAnOffer) {
  GameManager& m = StartLevel();
  int won = 0;
  auto sub = GameManager::OnGameWon.Subscribe([&] { ++won; });
  m.SetRemainingMoves(1);
  canvas->complete = true;
  PlayMove();
  EXPECT_EQ(m.RemainingMoves(), 0u);
  EXPECT_EQ(m.State, Enums::GameState::Won);
  EXPECT_EQ(won, 1);
  EXPECT_EQ(m.failScreenInstance(), nullptr);
  EXPECT_EQ(GameData::LevelsFinished(), 1) << "the win stores the number of the level won";

  PlayMove();
  EXPECT_EQ(won, 1) << "decisions after the win are ignored";
}

// Builds its own scene because TestLevel always adds a canvas. The decision is called directly,
// and it has to cope with a null GameCanvas and log an error.
TEST_F(GameManagerTest, ControllerWithoutACanvasCountsItsGoalsAsOpenAndSaysSo) {
  host.engine().RegisterScene("NoCanvasLevel", [this](engine::Engine& en) {
    auto* m = en.CreateObject("GameManager")->AddComponent<GameManager>();
    m->UseAssets(assets);
  });
  host.engine().LoadSceneNow("NoCanvasLevel");
  host.Frames(1);
  GameManager& m = *GameManager::Instance;
  ASSERT_EQ(m.GameCanvas, nullptr);
  m.CheckForGameState();
  EXPECT_EQ(m.State, Enums::GameState::Playing) << "no goals to see is not every goal met";
  EXPECT_TRUE(host.log().Contains(engine::LogLevel::Error, "canvas"));
}

TEST_F(GameManagerTest, FailedTapStillRunsTheDecisionButSpendsNoMove) {
  GameManager& m = StartLevel();
  // No start event comes before it, so nothing is taken from the 3 moves.
  CollectionHandler::OnCollectionFailed.Raise();
  EXPECT_EQ(m.RemainingMoves(), 3u);
  EXPECT_EQ(m.State, Enums::GameState::Playing);
}

TEST_F(GameManagerTest, OutOfMovesWithoutEnoughCurrencyLosesAndTryAgainReloadsTheSameLevel) {
  // One less than the 150 that the offer costs, the closest amount that still cannot pay.
  GameData::SetTotalPlayerCurrency(149);
  GameManager& m = StartLevel();
  int lost = 0;
  auto sub = GameManager::OnGameLost.Subscribe([&] { ++lost; });
  m.SetRemainingMoves(1);
  PlayMove();
  EXPECT_EQ(m.State, Enums::GameState::Failed);
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(m.failScreenInstance(), nullptr) << "a player who cannot pay is never offered";

  // m dangles once the scene reloads; the Ref turns false instead, which makes the moment of the
  // reload visible.
  engine::Ref<GameManager> old(&m);
  host.Seconds(assets.config.DelayAfterLose);
  auto* card = host.engine().FindObjectOfType<LoseScreen>();
  ASSERT_NE(card, nullptr) << "the loss is said in words";
  card->TryAgainPressed();
  // Stops a sixtieth of a second short of the fade's end; the two frames after it carry the time
  // past 0.5 s and let the reload happen.
  host.Seconds(0.5 - 1.0 / 60);
  EXPECT_TRUE(old) << "not before the fade's 0.5 s";
  host.Frames(2);
  EXPECT_FALSE(old);
  ASSERT_NE(GameManager::Instance, nullptr);
  // A loss leaves the stored progress at 0, so the first level is chosen again.
  EXPECT_EQ(GameManager::Instance->Level->id, "001") << "the same level again";
  EXPECT_EQ(GameManager::Instance->State, Enums::GameState::Playing);
}

TEST_F(GameManagerTest, OutOfMovesWithThePriceShowsTheOfferAndBuyingGrantsMoves) {
  // Exactly the price, so the limit itself counts as enough, and 150 - 150 leaves 0 after the
  // purchase.
  GameData::SetTotalPlayerCurrency(150);
  GameManager& m = StartLevel();
  m.SetRemainingMoves(1);
  PlayMove();
  EXPECT_EQ(m.State, Enums::GameState::Playing);
  ASSERT_NE(m.failScreenInstance(), nullptr);
  engine::Object* offer = m.failScreenInstance();
  // Another decision while moves are still 0 and the offer is open; the same object must remain.
  CollectionHandler::OnCollectionFailed.Raise();
  EXPECT_EQ(m.failScreenInstance(), offer) << "one offer at a time";

  // Raised in place of a press on the buy button. The grant adds to what is left: 0 + 5 = 5.
  FailScreen::OnBuySucceeded.Raise();
  EXPECT_EQ(GameData::TotalPlayerCurrency(), 0);
  EXPECT_EQ(m.RemainingMoves(), 5u);
  EXPECT_EQ(m.State, Enums::GameState::Playing);
}

// The position in the request is an offset from the spawner: (1, 1, 0) plus (0, 1, 0) gives (1, 2,
// 0).
TEST_F(GameManagerTest, SpawnWithDelayTakesThePositionNow) {
  GameManager& m = StartLevel();
  int spawned = 0;
  engine::Templates::Register({"Marker", [&spawned](engine::Object&) { ++spawned; }});
  engine::Object* spawner = host.Create("spawner");
  spawner->transform.SetPosition({1, 1, 0});

  m.SpawnWithDelay({"Marker", {0, 1, 0}, 0.01f}, spawner->transform);
  EXPECT_EQ(spawned, 1) << "a delay of 0.01 s or less spawns at once";

  m.SpawnWithDelay({"Marker", {0, 1, 0}, 0.5f}, spawner->transform);
  spawner->transform.SetPosition({5, 5, 0});
  host.Seconds(0.5);
  EXPECT_EQ(spawned, 2);
  bool atOldPlace = false;
  for (engine::Object* o : host.engine().AllObjects()) {
    if (o->name == "Marker" && o->transform.position() == engine::Vec3{1, 2, 0}) atOldPlace = true;
  }
  EXPECT_TRUE(atOldPlace) << "the spawn does not follow a spawner that moved";
}

TEST_F(GameManagerTest, RestartReloadsTheActiveScene) {
  GameManager& m = StartLevel();
  int restarted = 0;
  auto sub = GameManager::OnLevelRestarted.Subscribe([&] { ++restarted; });
  engine::Ref<GameManager> old(&m);
  // The event is raised inside this call, but the old scene lasts until the next frame, so
  // restarted is checked first and the Ref after one frame.
  m.RestartLevel();
  EXPECT_EQ(restarted, 1);
  host.Frames(1);
  EXPECT_FALSE(old);
  EXPECT_NE(GameManager::Instance, nullptr);
}

}  // namespace
}  // namespace pourfall
