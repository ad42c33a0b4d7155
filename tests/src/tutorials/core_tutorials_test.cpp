/*
 * Plays the first levels with tutorials on them and checks when each canvas appears, what it asks
 * for, and how it slows, freezes and resumes the game. A test usually puts tutorials on the level,
 * loads it, lets the host run for a set time, then taps the overlay or presses a tile and reads
 * the open canvases and the time scale. The bomb tutorial is instead created by hand and given its
 * game manager before it is started. Level progress and the time scale are shared state, so the
 * setup and the checks keep a close eye on both.
 */
#include <gtest/gtest.h>

#include "TutorialFixture.h"
#include "bombs/BombTile.h"
#include "combo/CPITileMerger.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "level/GameData.h"
#include "tutorials/CoreTutorials.h"
#include "tutorials/TutorialHighlighter.h"
#include "tutorials/TutorialHint.h"
#include "tutorials/TutorialsInitializer.h"

namespace pourfall::testing {
namespace {

// The screen point the overlay's hole is centred on.
engine::Vec2 HoleAt(TutorialCanvas& canvas) {
  // The anchored position is in canvas units; multiplying by the scale factor gives screen pixels,
  // which can be compared with what the camera returns.
  auto* rt = canvas.highlighter->GetComponent<engine::RectTransform>();
  return rt->anchoredPosition * rt->scaleFactor();
}

engine::Vec2 ScreenOf(engine::Engine& e, engine::Vec3 world) { return e.mainCamera()->WorldToScreenPoint(world).xy(); }

class CoreTutorialsTest : public TutorialFixture {
 protected:
  // The third level is added here and also listed among the initial levels, so that tests can ask
  // for level 3.
  void SetUp() override {
    TutorialFixture::SetUp();
    fixtures::AddRowLevel(assets, "003", 7, 3);
    assets.levels.initialLevels.push_back(assets.allLevels[2].get());
  }
  void TearDown() override {
    // The override is static and would otherwise carry one test's progress into the next.
    GameData::SetProgressOverride(std::nullopt);
    TutorialFixture::TearDown();
  }
  // Plays the nth level (1-based) with these tutorials on its board.
  GameManager& PlayLevelWith(int n, std::vector<TutorialPlacement> tutorials) {
    // The tutorials must be on the level before it starts, because the board is built from this
    // data. Progress counts from 0 and levels from 1, so level 2 is entry 1 with progress 1.
    level(n - 1).FormationPrefab.tutorials = std::move(tutorials);
    GameData::SetProgressOverride(n - 1);
    return StartLevel();
  }
};

// What is expected of a level: whether a canvas is shown, and whether the tutorial object is still
// there afterwards. The two differ on level 1.
struct ObstaclesCase {
  int level;
  bool shows;
  bool stays;
};

class ObstaclesByLevel : public CoreTutorialsTest, public ::testing::WithParamInterface<ObstaclesCase> {};

TEST_P(ObstaclesByLevel, RunsOnLevelTwoOnly) {
  const ObstaclesCase c = GetParam();
  GameManager& m = PlayLevelWith(c.level, {{"Tutorial_Obstacles_1", std::nullopt}});
  ASSERT_EQ(m.Level->LevelAsInt, c.level);
  // Just past the two seconds or so after which the canvas comes up, so a missing canvas means it
  // was withheld and is not merely late.
  host.Seconds(2.2);
  EXPECT_EQ(Canvases().size(), c.shows ? 1u : 0u);
  EXPECT_EQ(e().FindObjectOfType<Tutorial_Obstacles_1>() != nullptr, c.stays);
}

// On level 1 the tutorial stays but shows nothing, on level 2 it shows its canvas, and on level 3
// it has removed itself.
INSTANTIATE_TEST_SUITE_P(Levels, ObstaclesByLevel,
                         ::testing::Values(ObstaclesCase{1, false, true}, ObstaclesCase{2, true, true},
                                           ObstaclesCase{3, false, false}));

TEST_F(CoreTutorialsTest, ObstaclesTapMovesOnToTheBottleToTapAfterTwoAndAHalfSeconds) {
  PlayLevelWith(2, {{"Tutorial_Obstacles_1", std::nullopt}});
  host.Seconds(2.1);
  ASSERT_EQ(Canvases().size(), 1u);
  TapOverlay();
  EXPECT_NE(e().FindObjectOfType<Tutorial_Obstacles_1>(), nullptr) << "before 2.5 s the tap does nothing";
  // 2.1 s plus 0.5 s passes the 2.5 s mark, so the same tap that was ignored before now counts.
  host.Seconds(0.5);
  TapOverlay();
  host.Frames(2);
  EXPECT_EQ(e().FindObjectOfType<Tutorial_Obstacles_1>(), nullptr);
  // The follow-up asks for one bottle, when the board has a pour to offer.
  if (auto* next = e().FindObjectOfType<Tutorial_Obstacles_2>(); next && next->goodTile()) {
    ASSERT_EQ(Canvases().size(), 1u);
    // The canvas must wait for the very bottle the tutorial chose; any other collider would leave
    // the player tapping the wrong one.
    EXPECT_EQ(Canvases()[0]->whatToPress(), next->goodTile()->Collider2D);
  }
}

TEST_F(CoreTutorialsTest, FirstTapAsksForItsBottleAndPoursSlowly) {
  GameManager& m = PlayLevelWith(1, {{"Tutorial_Mechanics", engine::Vec2{0, 0}}});
  auto* tutorial = e().FindObjectOfType<Tutorial_Mechanics>();
  ASSERT_NE(tutorial, nullptr);
  // The tutorial was placed at x = 0, and the bottle there is the one it must ask for.
  NormalTile* asked = tutorial->tileToClick.get();
  ASSERT_NE(asked, nullptr);
  EXPECT_FLOAT_EQ(asked->transform().position().x, 0);
  auto* hint = tutorial->GetComponent<TutorialHint>();
  EXPECT_FALSE(hint->enabled()) << "no hint before the first tap";
  // The bottles are switched off from the start, so a quick player cannot make a move before the
  // canvas appears.
  for (NormalTile* t : m.Formation->NormalTiles()) EXPECT_FALSE(t->Collider2D->enabled());

  host.Seconds(1.2);
  ASSERT_EQ(Canvases().size(), 1u);
  EXPECT_EQ(Canvases()[0]->whatToPress(), asked->Collider2D);
  EXPECT_EQ(HoleAt(*Canvases()[0]), ScreenOf(e(), asked->transform().position()));
  // The press goes to the bottle's place in the world, through the same input path a player's
  // finger takes.
  host.PressAt(asked->transform().position().xy());
  EXPECT_FLOAT_EQ(e().time().timeScale(), 0.4f);
  // The physics step shrinks with the time scale: 0.02 x 0.4 = 0.008. Physics thus still steps
  // once per 0.02 s of real time and slow motion stays smooth.
  EXPECT_FLOAT_EQ(e().time().fixedDeltaTime(), 0.008f);
  // The speed changes within the press, but the canvas and the tutorial component are gone only
  // after a further frame.
  host.Frames(1);
  EXPECT_TRUE(Canvases().empty());
  EXPECT_TRUE(hint->enabled());
  EXPECT_EQ(e().FindObjectOfType<Tutorial_Mechanics>(), nullptr) << "its component goes, its hint stays";
  for (NormalTile* t : m.Formation->NormalTiles()) EXPECT_TRUE(t->Collider2D->enabled());
}

TEST_F(CoreTutorialsTest, FullBottleRestoresSpeedAtOnceThenFreezesUnderItsCanvas) {
  PlayLevelWith(1, {{"Tutorial_Full", std::nullopt}});
  // Stands in for the slow motion that the first tap leaves behind.
  e().time().SetTimeScale(0.4f);
  NormalTile* full = GameManager::Instance->Formation->NormalTiles()[2];
  // Raising the event directly saves playing a pour until a bottle is full. The speed is then
  // checked before any frame runs.
  NormalTile::OnBecameFull.Raise(full);
  EXPECT_FLOAT_EQ(e().time().timeScale(), 1);
  host.Seconds(0.6);
  ASSERT_EQ(Canvases().size(), 1u);
  EXPECT_FLOAT_EQ(e().time().timeScale(), 0);
  // The game is frozen at scale 0 here, so the canvas's delay before it accepts a tap has to run
  // on unscaled time.
  host.Seconds(0.6);
  TapOverlay();
  EXPECT_FLOAT_EQ(e().time().timeScale(), 1);
  // The physics step must come back together with the time scale, or later play would run with the
  // slow-motion step.
  EXPECT_FLOAT_EQ(e().time().fixedDeltaTime(), 0.02f);
}

class BombTutorialTest : public CoreTutorialsTest {
 protected:
  void SetUp() override {
    CoreTutorialsTest::SetUp();
    // Bombs at both ends of the row.
    for (size_t i : {size_t{0}, size_t{6}}) level(0).FormationPrefab.tiles[i].templateName = "StraightBomb";
  }
};

// The hand points at the bomb whose tap the game waits for, not at another one.
TEST_F(BombTutorialTest, HighlightsTheNewBombWhichAloneTakesTheTapAndItNeverShowsAgain) {
  GameManager& m = PlayLevelWith(1, {});
  // The persistent tutorial, as start-up makes it; it hears the next bomb to appear.
  auto* tutorial = e().Instantiate(*engine::Templates::Find("Tutorial_Bomb"))->GetComponent<Tutorial_Bomb>();
  // The tutorial is created outside the level, so it has to be given the game manager before it
  // can begin.
  tutorial->GetGameManager(&m);
  std::vector<BombTile*> bombs = m.Formation->TilesOfKind<BombTile>();
  ASSERT_EQ(bombs.size(), 2u);
  BombTile* first = bombs[0];
  BombTile* fresh = bombs[1];
  // The second bomb is passed on purpose: a tutorial that simply took the first bomb on the board
  // would fail the checks below.
  tutorial->BeginTutorial(fresh);
  // The wait is computed from the level's own settings, with 0.2 s to spare, so a change to the
  // fall speed does not break the test.
  host.Seconds(m.Config().DelayAfterCollection + m.Config().TilesFallSpeed + 0.2);

  ASSERT_EQ(Canvases().size(), 1u);
  TutorialCanvas& canvas = *Canvases()[0];
  // The hole sits 0.2 units above the bomb's centre.
  EXPECT_EQ(HoleAt(canvas), ScreenOf(e(), fresh->transform().position() + engine::Vec3{0, 0.2f, 0}));
  EXPECT_EQ(canvas.whatToPress(), fresh->Collider2D);
  // The other bomb is switched off while the canvas is up; setting it off would change the board
  // behind a frozen game.
  EXPECT_FALSE(first->Collider2D->enabled());
  EXPECT_FLOAT_EQ(e().time().timeScale(), 0) << "the game waits for the bomb";

  host.PressAt(fresh->transform().position().xy());
  EXPECT_FLOAT_EQ(e().time().timeScale(), 1);
  // Completion is recorded with the press itself, before the tutorial object is gone.
  EXPECT_TRUE(GameData::BombTutorialCompleted());
  host.Frames(1);
  EXPECT_TRUE(Canvases().empty());
  EXPECT_EQ(e().FindObjectOfType<Tutorial_Bomb>(), nullptr);

  // A later launch's start-up makes no bomb tutorial.
  e().CreateObject("TutorialsInitializer")->AddComponent<TutorialsInitializer>()->UseRegisteredTemplates();
  // One frame gives the initializer its chance to create tutorials. The completed flag must keep
  // it from making this one.
  host.Frames(1);
  EXPECT_EQ(e().FindObjectOfType<Tutorial_Bomb>(), nullptr);
}

TEST_F(BombTutorialTest, ALevelThatEndedDuringTheWaitShowsNothingAndReArms) {
  GameManager& m = PlayLevelWith(1, {});
  auto* tutorial = e().Instantiate(*engine::Templates::Find("Tutorial_Bomb"))->GetComponent<Tutorial_Bomb>();
  tutorial->GetGameManager(&m);
  BombTile* bomb = m.Formation->TilesOfKind<BombTile>()[0];
  tutorial->BeginTutorial(bomb);
  // The level ends after the tutorial has begun but before its canvas is due, so the state has to
  // be looked at again when the wait is over.
  m.ForceState(Enums::GameState::Won);
  host.Seconds(1);
  EXPECT_TRUE(Canvases().empty());
  m.ForceState(Enums::GameState::Playing);
  // The same tutorial object begins a second time, which works only if the abandoned wait reset
  // it.
  tutorial->BeginTutorial(bomb);
  host.Seconds(1);
  EXPECT_EQ(Canvases().size(), 1u) << "the next bomb asks again";
}

TEST_F(BombTutorialTest, ABombThatRefusesTapsIsNotWaitedForOverAFrozenGame) {
  GameManager& m = PlayLevelWith(1, {});
  auto* tutorial = e().Instantiate(*engine::Templates::Find("Tutorial_Bomb"))->GetComponent<Tutorial_Bomb>();
  tutorial->GetGameManager(&m);
  std::vector<BombTile*> bombs = m.Formation->TilesOfKind<BombTile>();
  // Disabled before the tutorial begins. A canvas for this bomb would freeze the game while
  // waiting for a tap that can never be taken.
  bombs[0]->ForceDisableBomb();
  tutorial->BeginTutorial(bombs[0]);
  host.Seconds(1);
  EXPECT_TRUE(Canvases().empty());
  EXPECT_FLOAT_EQ(e().time().timeScale(), 1);
  tutorial->BeginTutorial(bombs[1]);
  host.Seconds(1);
  EXPECT_EQ(Canvases().size(), 1u) << "the next bomb asks again";
}

// The same level played by drawing chains.
class TutorialsInADrawingLevel : public BombTutorialTest {
 protected:
  // The hook must be in place before the level starts; it attaches the chain-drawing component to
  // the object that holds the collection handler.
  void SetUp() override {
    BombTutorialTest::SetUp();
    addToScene = [](engine::Engine& en) {
      en.FindObjectOfType<CollectionHandler>()->object().AddComponent<CPITileMerger>();
    };
  }
};

TEST_F(TutorialsInADrawingLevel, TheBombTutorialTakesTheBombsTapAndTheGameDrawsOn) {
  GameManager& m = PlayLevelWith(1, {});
  auto* tutorial = e().Instantiate(*engine::Templates::Find("Tutorial_Bomb"))->GetComponent<Tutorial_Bomb>();
  tutorial->GetGameManager(&m);
  // Held as a reference that turns false once the bomb is destroyed, which the check after the
  // press relies on. A raw pointer would dangle.
  engine::Ref<BombTile> bomb = m.Formation->TilesOfKind<BombTile>()[0];
  tutorial->BeginTutorial(bomb.get());
  host.Seconds(1);
  ASSERT_EQ(Canvases().size(), 1u);
  ASSERT_FLOAT_EQ(e().time().timeScale(), 0);

  host.PressAt(bomb->transform().position().xy());
  host.Frames(1);
  EXPECT_FLOAT_EQ(e().time().timeScale(), 1);
  EXPECT_TRUE(Canvases().empty());
  EXPECT_FALSE(bomb) << "set off";
  int pours = 0;
  // Subscribed only after the bomb has gone, so that the bomb's own effects are not counted as a
  // pour.
  auto sub = CollectionHandler::OnCollectionStarted.Subscribe([&] { ++pours; });
  std::vector<NormalTile*> row = m.Formation->NormalTiles();
  // A frame follows each pointer event, so that press, move and release are handled as separate
  // steps of one drag across two neighbouring bottles.
  e().input().QueuePointerDownAt(row[2]->transform().position().xy());
  host.Frames(1);
  e().input().QueuePointerMoveAt(row[3]->transform().position().xy());
  host.Frames(1);
  e().input().QueuePointerUpAt(row[3]->transform().position().xy());
  host.Frames(1);
  EXPECT_EQ(pours, 1);
}

TEST_F(TutorialsInADrawingLevel, TutorialsAskingForABottlesTapShowNothingAndLeaveTheBoardOn) {
  GameManager& m = PlayLevelWith(1, {{"Tutorial_Mechanics", engine::Vec2{3, 0}}});
  e().Instantiate(*engine::Templates::Find("Tutorial_Obstacles_2"));
  // The same wait after which this tutorial shows its canvas in a tap level, so an empty screen
  // here is a decision and not a delay.
  host.Seconds(1.2);
  EXPECT_TRUE(Canvases().empty());
  // In a tap level this tutorial switches the bottles off at once. Here no canvas would come to
  // switch them on again, so the board has to stay usable.
  for (PlayerTile* t : m.Formation->AllTiles()) EXPECT_TRUE(t->Collider2D->enabled());
  EXPECT_FLOAT_EQ(e().time().timeScale(), 1);
}

}  // namespace
}  // namespace pourfall::testing

namespace pourfall::testing {
namespace {

TEST_F(BombTutorialTest, ARestartUnderTheCanvasLetsTheNextBombAskAgain) {
  GameManager& m = PlayLevelWith(1, {});
  engine::Object* o = e().Instantiate(*engine::Templates::Find("Tutorial_Bomb"));
  // The tutorial has to outlive the scene load below, as it would in the running game.
  e().DontDestroyOnLoad(o);
  auto* tutorial = o->GetComponent<Tutorial_Bomb>();
  tutorial->GetGameManager(&m);
  tutorial->BeginTutorial(m.Formation->TilesOfKind<BombTile>()[0]);
  host.Seconds(1);
  ASSERT_EQ(Canvases().size(), 1u);
  // The reload happens while the canvas is open and time stands still, so both have to be undone
  // without any tap.
  e().LoadSceneNow("TestLevel");  // the settings panel's restart
  host.Frames(2);
  EXPECT_TRUE(Canvases().empty());
  EXPECT_FLOAT_EQ(e().time().timeScale(), 1) << "the new level runs";
  // The board is fetched again through the current manager, because the earlier one belonged to
  // the scene that was replaced.
  tutorial->BeginTutorial(GameManager::Instance->Formation->TilesOfKind<BombTile>()[0]);
  host.Seconds(1);
  EXPECT_EQ(Canvases().size(), 1u);
  // The bomb was never pressed, so a restart must not count as having finished the tutorial.
  EXPECT_FALSE(GameData::BombTutorialCompleted());
}

}  // namespace
}  // namespace pourfall::testing

namespace pourfall::testing {
namespace {

TEST_F(CoreTutorialsTest, GoalsThenMovesEachPauseTheGameUntilTapped) {
  PlayLevelWith(1, {{"Tutorial_Goals", std::nullopt}});
  // Nothing at 0.9 s and a canvas at 1.1 s together pin the delay to about one second.
  host.Seconds(0.9);
  EXPECT_TRUE(Canvases().empty());
  host.Seconds(0.2);
  ASSERT_EQ(Canvases().size(), 1u);
  EXPECT_FLOAT_EQ(e().time().timeScale(), 0);
  // The canvas ignores taps at first, so the test waits before tapping, both here and for the
  // second canvas.
  host.Seconds(0.6);
  TapOverlay();
  host.Frames(2);  // the moves tutorial starts on the next frame
  ASSERT_EQ(Canvases().size(), 1u);
  EXPECT_EQ(Canvases()[0]->textMesh->text, "You have a limited amount of <color=\"orange\">MOVES</color>!");
  // The first tap ends one pause, but the follow-up stops the game again, so scale 0 here belongs
  // to the second canvas.
  EXPECT_FLOAT_EQ(e().time().timeScale(), 0);
  host.Seconds(0.6);
  TapOverlay();
  host.Frames(1);
  EXPECT_TRUE(Canvases().empty());
  EXPECT_FLOAT_EQ(e().time().timeScale(), 1);
  EXPECT_EQ(e().FindObjectOfType<Tutorial_Goals>(), nullptr);
  EXPECT_EQ(e().FindObjectOfType<Tutorial_Moves>(), nullptr);
}

}  // namespace
}  // namespace pourfall::testing
