#include <gtest/gtest.h>

#include <vector>

#include "TutorialFixture.h"
#include "tutorials/TutorialHint.h"
#include "ui/UIGoal.h"

namespace pourfall::testing {
namespace {

// An idle hint with a plain hand, on a level scene that has settled.
class TutorialHintTest : public TutorialFixture {
 protected:
  TutorialHint& StartWithHint() {
    StartLevel();
    engine::Object* o = e().CreateObject("Hint");
    hint = o->AddComponent<TutorialHint>();
    hint->handPrefab = engine::Templates::Find("TutorialWorldHand");
    host.Frames(1);
    // Nothing has happened yet, so it would show at once: the player's first
    // touch starts the count, as the first tap does on level 1.
    TapOverlay();
    return *hint;
  }
  // The hand is shown over a bottle.
  bool Showing() { return hint->handInstance() && hint->handInstance()->activeSelf(); }
  void HoldFinger() { e().input().QueuePointerDown({10, 10}); }
  void LiftFinger() { e().input().QueuePointerUp({10, 10}); }

  TutorialHint* hint = nullptr;
};

TEST_F(TutorialHintTest, ShowsAboutADelayAfterTheBoardSettlesOverTheMiddleBottle) {
  StartWithHint();
  hint->RegisterBroughtDownTiles();  // what the board raises when it settles
  host.Seconds(0.9);
  EXPECT_FALSE(Showing());
  host.Seconds(0.2);
  host.Frames(1);
  ASSERT_TRUE(Showing());
  // Seven bottles in a row around x = 0: the middle one.
  EXPECT_FLOAT_EQ(hint->hintTarget()->transform.position().x, 0);
}

TEST_F(TutorialHintTest, PrefersAPourThatServesAnOpenGoalOverTheMiddleBottle) {
  level().RequiredAnyColor = 0;
  level().RequiredColors = {Forced(5, color(2))};
  StartWithHint();
  ASSERT_EQ(canvas().uiGoals().size(), 1u);
  const TileData* wanted = canvas().uiGoals()[0]->RequiredData;
  ASSERT_NE(wanted, nullptr);
  std::vector<const TileData*> others;
  for (int i = 0; i < 3; ++i) {
    if (color(i) != wanted) others.push_back(color(i));
  }
  // a a b B b W W: only the pair in the wanted colour counts, off the middle.
  const TileData* row[] = {others[0], others[0], others[1], others[1], others[1], wanted, wanted};
  for (size_t i = 0; i < 7; ++i) Bottle(row[i], i);
  hint->RegisterBroughtDownTiles();
  host.Seconds(1.2);
  ASSERT_TRUE(Showing());
  EXPECT_FLOAT_EQ(hint->hintTarget()->transform.position().x, 2) << "the nearer of the wanted pair";
}

TEST_F(TutorialHintTest, BoardMovementKeepsItAwayEvenWhenThePlayerIsIdle) {
  StartWithHint();
  for (int i = 0; i < 6; ++i) {
    hint->RegisterBroughtDownTiles();
    host.Seconds(0.5);
  }
  EXPECT_FALSE(hint->isTriggered());
}

TEST_F(TutorialHintTest, AHeldFingerKeepsItAwayAndAnyTouchHidesIt) {
  StartWithHint();
  HoldFinger();
  host.Seconds(3);
  EXPECT_FALSE(hint->isTriggered()) << "held for three seconds";
  LiftFinger();
  host.Seconds(1.1);
  ASSERT_TRUE(Showing());
  TapOverlay();
  EXPECT_FALSE(Showing());
  EXPECT_FALSE(hint->isTriggered());
}

TEST_F(TutorialHintTest, NoneAfterTheLevelEndsAndFrozenTimeDoesNotCount) {
  StartWithHint();
  e().time().SetTimeScale(0);
  host.Seconds(3);
  EXPECT_FALSE(hint->isTriggered()) << "the game stood still";
  e().time().SetTimeScale(1);
  GameManager::Instance->ForceState(Enums::GameState::Won);
  host.Seconds(3);
  EXPECT_FALSE(hint->isTriggered());
}

}  // namespace
}  // namespace pourfall::testing
