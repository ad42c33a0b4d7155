/*
 * Checks the goal counters of the level's interface: which ones the level data produces, how
 * collected tiles lower them, how copies of tiles fly to them, and when the level counts as won.
 * Goals are written into level() before StartLevel, because the counters are built with the scene;
 * after that the tests raise NormalTile::OnCollected or call UpdateGoal directly. Bottles are
 * matched to a counter by the identity of their TileData, special tiles by their exact class. The
 * closing tests cover the settings button, which shares the time scale with the rest of the game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "LevelSceneFixture.h"
#include "board/SpecialTile.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "level/TimeManager.h"
#include "ui/MeshIcon.h"
#include "ui/UIGoal.h"

namespace pourfall {
namespace {

// Stands in for the box until it lands: counted by exact class.
class TestBoxTile : public SpecialTile {
 public:
  void TakeDamage() override {}
  std::optional<TileKindId> KindId() const override { return TileKindId::BoxTile; }
};
// Inherits everything, KindId included, so its class is the one thing that tells it apart from
// TestBoxTile.
class TestBigBoxTile : public TestBoxTile {};

class GameCanvasTest : public testing::LevelSceneFixture {
 protected:
  // Copies flying on the canvas: its direct children drawn as icons.
  int Flights() {
    // Icons inside the counters sit deeper in the tree and are not counted. A copy that has landed
    // may still hang on the canvas until the engine removes it, so those already marked for
    // destruction are skipped.
    int n = 0;
    for (engine::Object* child : canvas().object().children()) {
      if (child->GetComponent<MeshIcon>() && !child->destroyRequested()) ++n;
    }
    return n;
  }
  // Has to stay declared before the subscription, whose callback writes to it: members are
  // destroyed in reverse order, so the subscription goes first.
  int updatedNotifications = 0;
  engine::Subscription updated =
      GameCanvas::OnUpdatedNormalGoal.Subscribe([this](NormalTile*) { ++updatedNotifications; });
};

TEST_F(GameCanvasTest, BottleLowersAnyColourAndItsColourCounterWithTwoFlightsAndOneNotification) {
  level().RequiredAnyColor = 5;
  level().RequiredColors = {Forced(3, color(0)), Forced(2, color(1))};
  StartLevel();
  const auto& goals = canvas().uiGoals();
  ASSERT_EQ(goals.size(), 3u);
  EXPECT_EQ(goals[0]->RequiredData, nullptr) << "the any-colour counter comes first";
  EXPECT_EQ(goals[1]->RequiredData, color(0));
  EXPECT_EQ(goals[2]->RequiredData, color(1));
  for (UIGoal* g : goals) EXPECT_EQ(g->GoalType, typeid(NormalTile));
  // 5 of any colour + 3 red + 2 green. One red bottle lowers two of the counters, so the sum after
  // it is 4 + 2 + 2 = 8.
  EXPECT_EQ(canvas().TotalGoals(), 10);

  NormalTile* red = Bottle(color(0));
  red->FlyToGoal = true;
  NormalTile::OnCollected.Raise(red);
  EXPECT_EQ(goals[0]->RemainingCount, 4u);
  EXPECT_EQ(goals[1]->RemainingCount, 2u);
  EXPECT_EQ(goals[2]->RemainingCount, 2u);
  EXPECT_EQ(goals[1]->textMesh->text, "2");
  EXPECT_EQ(updatedNotifications, 1);
  EXPECT_EQ(Flights(), 2);
  EXPECT_EQ(canvas().TotalGoalsRemaining(), 8);

  // The two looks come at 0.5 s and 1.05 s after the collection, one on each side of the landing.
  host.Seconds(0.5);
  EXPECT_EQ(Flights(), 2) << "a flight lasts one second";
  host.Seconds(0.55);
  EXPECT_EQ(Flights(), 0);

  NormalTile* quiet = Bottle(color(1), 1);
  quiet->FlyToGoal = false;
  NormalTile::OnCollected.Raise(quiet);
  EXPECT_EQ(goals[2]->RemainingCount, 1u);
  EXPECT_EQ(Flights(), 0) << "a tile that does not fly lowers its counter without a copy";
}

TEST_F(GameCanvasTest, EveryBottleOfTheBoardSendsACopyToItsCounters) {
  level().RequiredAnyColor = 2;
  level().RequiredColors = {Forced(2, color(0))};
  StartLevel();
  NormalTile::OnCollected.Raise(Bottle(color(0)));  // as the board template made it
  // FlyToGoal is left as it was made, unlike in the test above, so two flights show that the
  // board's bottles fly without being told to.
  EXPECT_EQ(Flights(), 2);

  // Just before it lands the copy sits on its counter's icon, at the icon's size.
  host.Seconds(59.0 / 60);
  UIGoal* goal = canvas().uiGoals()[1];  // the colour counter, whose copy went last
  engine::Rect icon = goal->objectPoint->GetComponent<engine::RectTransform>()->rect();
  engine::Object* copy = nullptr;
  // Runs through to the end and keeps the last match, which is the copy that set off last.
  for (engine::Object* child : canvas().object().children()) {
    if (child->GetComponent<MeshIcon>()) copy = child;
  }
  ASSERT_NE(copy, nullptr);
  engine::Vec3 at = copy->transform.localPosition();
  // The rect is given by its corner, so half its size is added to reach the centre. The tolerance
  // of 3 units leaves room for the last sixtieth of a second of the flight.
  EXPECT_NEAR(at.x, icon.x + icon.width / 2, 3);
  EXPECT_NEAR(at.y, icon.y + icon.height / 2, 3);
  EXPECT_NEAR(copy->transform.localScale().x, icon.width, 3) << "a one-cell copy as wide as the icon";
}

TEST_F(GameCanvasTest, AfterTheAnyColourCounterIsDoneOnlyColourCountersMove) {
  level().RequiredAnyColor = 1;
  level().RequiredColors = {Forced(3, color(0)), Forced(0, color(1))};
  StartLevel();
  const auto& goals = canvas().uiGoals();
  // The green entry asks for zero and gets no counter, which leaves any colour and red.
  ASSERT_EQ(goals.size(), 2u);

  // The first red bottle takes any colour from 1 to 0 and red from 3 to 2. The second finds any
  // colour done, leaves it at 0 and takes red to 1.
  NormalTile::OnCollected.Raise(Bottle(color(0)));
  ASSERT_EQ(goals[0]->RemainingCount, 0u);
  NormalTile::OnCollected.Raise(Bottle(color(0)));
  EXPECT_EQ(goals[0]->RemainingCount, 0u);
  EXPECT_EQ(goals[1]->RemainingCount, 1u);
  EXPECT_EQ(updatedNotifications, 2);

  NormalTile::OnCollected.Raise(Bottle(color(1)));
  EXPECT_EQ(updatedNotifications, 2) << "no open counter for green: nothing raised";
  EXPECT_FALSE(canvas().AreAllGoalsCompleted());
}

TEST_F(GameCanvasTest, ZeroAmountEntryMakesNoCounterButKeepsTheColourIndex) {
  level().RequiredColors = {Forced(0, color(0)), Forced(4, color(2))};
  StartLevel();
  const auto& goals = canvas().uiGoals();
  ASSERT_EQ(goals.size(), 1u);
  EXPECT_EQ(goals[0]->RequiredData, color(2));
  // Entry 1 and not 0: the palette keeps a place for red although its amount is zero, so blue
  // stays second there while its counter is the first on screen.
  EXPECT_EQ(goals[0]->RequiredData, level().FinalDistinctDatas[1]) << "compared by identity with palette entry 1";
  EXPECT_EQ(goals[0]->InitialCount, 4);
  EXPECT_EQ(goals[0]->textMesh->text, "4");
}

TEST_F(GameCanvasTest, LevelWithoutGoalsIsWonAtTheFirstCheck) {
  level().RequiredColors = {Forced(0, color(0)), Forced(0, color(1))};
  GameManager& m = StartLevel();
  EXPECT_TRUE(canvas().uiGoals().empty());
  EXPECT_TRUE(canvas().AreAllGoalsCompleted());
  EXPECT_EQ(canvas().TotalGoals(), 0);
  // A failed collection leads to the goal check as well, so this win needs no successful pour.
  CollectionHandler::OnCollectionFailed.Raise();
  EXPECT_EQ(m.State, Enums::GameState::Won);
}

TEST_F(GameCanvasTest, ThreeBoxesCollectedFiveTimesCountDownToTheCheckMark) {
  StartLevel();
  engine::Object* boxObject = host.Create("box");
  auto* box = boxObject->AddComponent<TestBoxTile>();
  auto* bigBox = host.Create("big box")->AddComponent<TestBigBoxTile>();
  UIGoal* goal = canvas().SpawnUIGoal(box, 3, nullptr);
  ASSERT_NE(goal, nullptr);
  EXPECT_EQ(goal->GoalType, typeid(TestBoxTile));

  canvas().UpdateGoal(bigBox);
  EXPECT_EQ(goal->RemainingCount, 3u) << "a subclass is another kind of tile";

  std::vector<std::string> shown;
  for (int i = 0; i < 5; ++i) {
    // The first two boxes leave 2 and 1. The third reaches 0, hides the number and shows the
    // overlay, and the last two must change nothing, neither the count nor the look.
    canvas().UpdateGoal(box);
    shown.push_back(goal->textMesh->object().activeSelf() ? goal->textMesh->text : "done");
    EXPECT_EQ(goal->completedOverlay->activeSelf(), i >= 2);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"2", "1", "done", "done", "done"}));
  EXPECT_EQ(goal->RemainingCount, 0u);
  EXPECT_TRUE(canvas().AreAllGoalsCompleted());

  host.time().SetTimeScale(0);  // the check beats while the game is paused too
  // The start values lie outside the expected scales, so the first frame replaces both. The spread
  // over 60 frames shows the movement without depending on where in its beat the check is.
  float lo = 10, hi = 0;
  for (int i = 0; i < 60; ++i) {
    host.Frames(1);
    float scale = goal->completedOverlay->transform.localScale().x;
    lo = std::min(lo, scale);
    hi = std::max(hi, scale);
  }
  EXPECT_GT(hi - lo, 0.05f);
}

TEST_F(GameCanvasTest, SpecialGoalTakesTheFirstActiveTileOfItsClassAndNeedsSuchTilesOnTheBoard) {
  // Each box names its own icon, to tell which one the counter took.
  auto box = [](const char* icon, bool active) {
    return [icon, active](engine::Object& o) {
      o.AddComponent<engine::BoxCollider2D>();
      o.AddComponent<TestBoxTile>()->GoalPrefab.value = icon;
      o.SetActive(active);
    };
  };
  // Registered before StartLevel, since the board is built from templates by name. The fixture's
  // TearDown clears them again.
  engine::Templates::Register({"TestHiddenBox", box("TestHiddenIcon", false)});
  engine::Templates::Register({"TestBox", box("TestBoxIcon", true)});
  for (const char* icon : {"TestHiddenIcon", "TestBoxIcon"})
    engine::Templates::Register({icon, [](engine::Object&) {}});
  // Replaces two bottles of the row; validation counts both boxes.
  auto& tiles = level().FormationPrefab.tiles;
  // The inactive box goes in the earlier place, so a search that ignored activity would pick its
  // icon and fail the test.
  for (auto [index, name] : {std::pair{0, "TestHiddenBox"}, std::pair{1, "TestBox"}}) {
    tiles[static_cast<size_t>(index)].templateName = name;
    tiles[static_cast<size_t>(index)].kind = TileKindId::BoxTile;
  }
  level().RequiredBoxes = 7;
  level().RequiredCameraPhotos = 4;  // no camera on the board: no counter
  StartLevel();
  const auto& goals = canvas().uiGoals();
  ASSERT_EQ(goals.size(), 1u);
  EXPECT_EQ(goals[0]->GoalType, typeid(TestBoxTile));
  EXPECT_EQ(goals[0]->Prefab, engine::Templates::Find("TestBoxIcon")) << "the inactive box is passed over";
  EXPECT_EQ(goals[0]->InitialCount, 2) << "the board's count, whatever was authored";
}

TEST_F(GameCanvasTest, DisplayCopyIsInertAndScaledToOneHundredCanvasUnits) {
  level().RequiredColors = {Forced(2, color(1))};
  int spawned = 0;
  auto sub = PlayerTile::OnSpawned.Subscribe([&](PlayerTile*) { ++spawned; });
  StartLevel();
  ASSERT_EQ(canvas().uiGoals().size(), 1u);
  engine::Object* copy = canvas().uiGoals()[0]->objectPoint->children().at(0);
  // Building the level may announce the board's own bottles, so counting starts again here. The
  // two frames that follow would bring out a late announcement by the copy.
  spawned = 0;
  int destroyed = 0;
  auto gone = PlayerTile::OnDestroyed.Subscribe([&](PlayerTile*) { ++destroyed; });
  host.Frames(2);
  EXPECT_EQ(spawned, 0) << "the copy never announces itself";
  EXPECT_EQ(destroyed, 0);
  // With neither a tile nor a collider in it, the copy cannot be taken for a bottle of the board
  // or catch a press.
  EXPECT_EQ(copy->GetComponentInChildren<PlayerTile>(), nullptr);
  EXPECT_EQ(copy->GetComponentInChildren<engine::Collider2D>(), nullptr);
  EXPECT_FLOAT_EQ(copy->transform.localScale().x, 100.0f) << "a one-cell tile";
  EXPECT_NE(copy->GetComponent<MeshIcon>(), nullptr);
}

TEST_F(GameCanvasTest, SettingsButtonPausesAndIsIgnoredWhilePaused) {
  int panels = 0;
  // The function runs each time the template is instantiated, so it counts the panels opened.
  engine::Templates::Register({"TestSettingsPanel", [&panels](engine::Object&) { ++panels; }});
  assets.prefabs.SettingsPanelPrefab = "TestSettingsPanel";
  StartLevel();
  canvas().SettingsButtonPressed();
  EXPECT_EQ(engine::GameTime().timeScale(), 0.0f);
  EXPECT_EQ(panels, 1);
  canvas().SettingsButtonPressed();
  EXPECT_EQ(panels, 1) << "no second panel while paused";

  // Half the threshold but not zero, so a plain comparison with 0 would open a second panel here.
  TimeManager::SetTimeScale(0.005f);
  canvas().SettingsButtonPressed();
  EXPECT_EQ(panels, 1) << "below 0.01 counts as paused";
}

TEST_F(GameCanvasTest, WithoutASettingsPanelTheGearIsHiddenAndLeavesTimeAlone) {
  assets.prefabs.SettingsPanelPrefab = "NoSuchPanel";  // named, but never made
  StartLevel();
  engine::Object* gear = canvas().object().FindChild("TopBar/Settings");
  ASSERT_NE(gear, nullptr);
  EXPECT_FALSE(gear->activeInHierarchy()) << "a control must not lead nowhere";
  canvas().SettingsButtonPressed();
  EXPECT_EQ(engine::GameTime().timeScale(), 1.0f) << "no pause without a panel to close it";

  assets.prefabs.SettingsPanelPrefab = "SettingsPanel";
  StartLevel();
  // Looked up again, because loading the scene anew replaced the canvas that the earlier gear
  // pointer belongs to.
  EXPECT_TRUE(canvas().object().FindChild("TopBar/Settings")->activeInHierarchy());
}

}  // namespace
}  // namespace pourfall
