/*
 * Checks how a tutorial canvas takes over the bottles' input and gives it back, and which
 * tutorials are spawned for a player. The canvas tests start a level, open one or more canvases
 * through the fixture, then let time pass, tap, and read the colliders' enabled flags and the list
 * of open canvases. A canvas opened without a collider closes on a tap, while one given a collider
 * stays until Continue is called. All canvases share one queue, so the order of opening decides
 * which one controls the colliders.
 */
#include <gtest/gtest.h>

#include "TutorialFixture.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "level/GameData.h"
#include "tutorials/TutorialsInitializer.h"

namespace pourfall::testing {
namespace {

// The parameter is the time scale the game runs at while the canvas is open.
class TutorialCanvasTest : public TutorialFixture, public ::testing::WithParamInterface<float> {};

// The delay is real time, so a frozen game still gets its canvas closed.
TEST_P(TutorialCanvasTest, TapAnywhereIsIgnoredForTheDelayThenCloses) {
  StartLevel();
  e().time().SetTimeScale(GetParam());
  TutorialCanvas& canvas = OpenCanvas();
  int closed = 0;
  engine::Subscription s = canvas.OnDestroyed.Subscribe([&closed] { ++closed; });
  // The first tap comes about 0.3 s after opening and the second at about 0.6 s, so the delay has
  // to end between them. With a time scale of 0, a delay counted in game time would never end and
  // the second tap would close nothing.
  host.Seconds(0.3);
  TapOverlay();
  EXPECT_EQ(Canvases().size(), 1u) << "too early";
  host.Seconds(0.3);
  TapOverlay();
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(Canvases().empty());
}

INSTANTIATE_TEST_SUITE_P(TimeScales, TutorialCanvasTest, ::testing::Values(1.0f, 0.0f));

TEST_F(TutorialFixture, CanvasAskingForAColliderClosesOnlyOnContinue) {
  GameManager& m = StartLevel();
  std::vector<NormalTile*> bottles = m.Formation->NormalTiles();
  NormalTile* asked = bottles[3];
  TutorialCanvas& canvas = OpenCanvas(asked->Collider2D);
  for (NormalTile* t : bottles) EXPECT_EQ(t->Collider2D->enabled(), t == asked);

  int clicked = 0;
  engine::Subscription s = NormalTile::OnClicked.Subscribe([&clicked](NormalTile*) { ++clicked; });
  // One second is well past the delay measured above, so a canvas that wrongly closed on a tap
  // would be caught here.
  host.Seconds(1);
  host.PressAt(bottles[0]->transform().position().xy());
  TapOverlay();
  EXPECT_EQ(clicked, 0) << "only the asked-for bottle takes a press";
  host.PressAt(asked->transform().position().xy());
  EXPECT_EQ(clicked, 1);
  ASSERT_EQ(Canvases().size(), 1u) << "its tutorial closes it, not the press";
  canvas.Continue();
  host.Frames(1);
  EXPECT_TRUE(Canvases().empty());
}

// One at a time: a canvas opened while another is up waits, hidden and
// switching nothing, and comes up in its turn with its own colliders.
TEST_F(TutorialFixture, ACanvasOpenedOverAnotherWaitsItsTurn) {
  GameManager& m = StartLevel();
  std::vector<NormalTile*> bottles = m.Formation->NormalTiles();
  TutorialCanvas& first = OpenCanvas(bottles[0]->Collider2D);
  TutorialCanvas& second = OpenCanvas(bottles[1]->Collider2D);
  TutorialCanvas& dropped = OpenCanvas();
  host.Frames(1);
  int shown = 0;
  // Subscribed after the first canvas came up, so its own appearance is not counted. The final
  // count of 1 is the second canvas alone; the dropped one would make it 2.
  engine::Subscription s = TutorialCanvas::OnSpawned.Subscribe([&shown] { ++shown; });
  EXPECT_EQ(TutorialCanvas::Open(), std::vector<TutorialCanvas*>{&first});
  EXPECT_FALSE(second.textContainer->activeSelf()) << "hidden while it waits";
  EXPECT_FALSE(bottles[1]->Collider2D->enabled()) << "the first canvas still decides";

  dropped.Continue();  // its tutorial no longer needs it: it never comes up
  first.Continue();
  // No frame has run since Continue, so the hand-over to the next canvas happens within that call.
  EXPECT_EQ(TutorialCanvas::Open(), std::vector<TutorialCanvas*>{&second});
  EXPECT_TRUE(second.textContainer->activeSelf());
  for (NormalTile* t : bottles) EXPECT_EQ(t->Collider2D->enabled(), t == bottles[1]);
  host.Frames(1);
  second.Continue();
  host.Frames(1);
  EXPECT_TRUE(Canvases().empty());
  EXPECT_EQ(shown, 1) << "only the second came up after the first";
  for (NormalTile* t : bottles) EXPECT_TRUE(t->Collider2D->enabled());
}

TEST_F(TutorialFixture, ClosingTurnsOnEveryColliderItFoundButLeavesLaterOnesAlone) {
  GameManager& m = StartLevel();
  std::vector<NormalTile*> bottles = m.Formation->NormalTiles();
  bottles[0]->Collider2D->SetEnabled(false);  // off before the canvas came up
  engine::Object* doomed = bottles[1]->Collider2D ? &bottles[1]->object() : nullptr;
  TutorialCanvas& canvas = OpenCanvas();

  engine::Object* later = e().CreateObject("refill");
  auto* laterCollider = later->AddComponent<engine::BoxCollider2D>();
  host.Frames(1);
  EXPECT_TRUE(laterCollider->enabled()) << "made after the canvas opened";
  // Destroyed while the canvas is up, so closing has to cope with a collider it found at the start
  // and that no longer exists.
  e().Destroy(doomed);
  host.Frames(1);

  canvas.Continue();
  host.Frames(1);
  // Asks the formation for its tiles again, because the bottles vector still holds a pointer to
  // the destroyed one.
  for (NormalTile* t : m.Formation->NormalTiles()) EXPECT_TRUE(t->Collider2D->enabled());
  EXPECT_TRUE(bottles[0]->Collider2D->enabled());
}

TEST_F(TutorialFixture, InitializerSpawnsTheUnfinishedTutorialsInItsTableOrder) {
  StartLevel();
  // The object is kept inactive until its templates are set, so the spawning happens at
  // SetActive(true). Objects past the earlier count are the new ones, and those with a parent are
  // left out because they are parts of a tutorial.
  auto spawned = [this] {
    engine::Object* o = e().CreateObject("TutorialsInitializer");
    o->SetActive(false);
    o->AddComponent<TutorialsInitializer>()->UseRegisteredTemplates();
    const size_t before = e().AllObjects().size();
    o->SetActive(true);
    std::vector<std::string> names;
    std::vector<engine::Object*> all = e().AllObjects();
    for (size_t i = before; i < all.size(); ++i) {
      if (!all[i]->parent()) names.push_back(all[i]->name);
    }
    return names;
  };
  std::vector<std::string> expected;
  for (const PersistentTutorial& row : PersistentTutorials()) expected.emplace_back(row.templateName);
  EXPECT_EQ(spawned(), expected);

  // Every tutorial flag, as a player who has seen them all has them.
  for (const KeyInfo& key : GameData::Keys()) {
    // Matching the end of the property name covers each tutorial flag in the key table without
    // listing them here.
    if (key.property.ends_with("TutorialCompleted")) e().store().SetInt(key.key, 1);
  }
  EXPECT_TRUE(spawned().empty());
}

}  // namespace
}  // namespace pourfall::testing
