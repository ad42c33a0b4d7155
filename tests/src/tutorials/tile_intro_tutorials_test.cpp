/*
 * Checks the canvases that introduce a new kind of tile the first time a level contains it.
 * Introductions are created after the scene load and kept across loads, and each looks for its
 * kind on the board. When several are due they queue, so one canvas is open while the others wait
 * for it to close. The tests follow that queue through timed waits and overlay taps, and compare
 * it with the completion flags, which are set once a canvas has been seen and not when it is
 * created.
 */
#include <gtest/gtest.h>

#include "TutorialFixture.h"
#include "board/TileFormation.h"
#include "bombs/DiscoSpecialBomb.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "level/GameData.h"
#include "tutorials/TileIntroTutorial.h"
#include "tutorials/TutorialHighlighter.h"

namespace pourfall::testing {
namespace {

// A row of seven with boxes at x = -2 and x = 1 and a gift at x = 3, the box
// and gift introductions waiting from start-up.
class TileIntroTest : public TutorialFixture {
 protected:
  void SetUp() override {
    TutorialFixture::SetUp();
    // The row is centred on x = 0, so index i stands at x = i - 3: indexes 1 and 4 are the boxes
    // at -2 and 1, and index 6 is the gift at 3.
    auto& tiles = level(0).FormationPrefab.tiles;
    tiles[1].templateName = "Box";
    tiles[4].templateName = "Box";
    tiles[6].templateName = "Gift";
  }
  void StartWithIntroductions() {
    e().LoadSceneNow("TestLevel");
    for (const char* name : {"Tutorial_Box", "Tutorial_Gift"}) {
      // Kept across scene loads, because an introduction whose kind is missing must still be there
      // for a later level.
      e().DontDestroyOnLoad(e().Instantiate(*engine::Templates::Find(name)));
    }
    host.Frames(1);
  }
  size_t Introductions() { return e().FindObjectsOfType<TileIntroTutorial>().size(); }
  // Reads the wording from a short-lived copy of the template, so the tests need not repeat it and
  // do not break when it is edited. The copy is destroyed before any frame passes.
  static std::string FindIntroText(const char* name) {
    engine::Object* o = engine::Engine::Current().Instantiate(*engine::Templates::Find(name));
    std::string text = o->GetComponent<TileIntroTutorial>()->text;
    engine::Engine::Current().Destroy(o);
    return text;
  }
};

TEST_F(TileIntroTest, TwoKindsShowOneAfterTheOtherEachClosedByItsOwnTap) {
  StartWithIntroductions();
  host.Seconds(1.9);
  EXPECT_TRUE(Canvases().empty());
  host.Seconds(0.2);
  // Both canvases exist as objects, but only one is in the open list; the two counts tell a queued
  // canvas from a shown one.
  ASSERT_EQ(Canvases().size(), 2u);
  ASSERT_EQ(TutorialCanvas::Open().size(), 1u) << "one on the screen, the other waiting";
  TutorialCanvas* first = TutorialCanvas::Open().front();
  EXPECT_EQ(first->textMesh->text, FindIntroText("Tutorial_Box"));
  host.Seconds(0.6);
  // The flag is set while the canvas is still up, so a player who quits without tapping will not
  // see the same introduction again.
  EXPECT_TRUE(GameData::BoxTutorialCompleted());
  EXPECT_FALSE(GameData::GiftTutorialCompleted()) << "not seen yet";

  // The tap closes the box canvas and opens the gift canvas within the same frame, so nothing
  // needs to run before the next check.
  TapOverlay();
  ASSERT_EQ(TutorialCanvas::Open().size(), 1u) << "the gift's turn";
  EXPECT_EQ(TutorialCanvas::Open().front()->textMesh->text, FindIntroText("Tutorial_Gift"));
  // This tap comes too early. Without a fresh delay for each canvas, a double tap would skip the
  // second introduction unread.
  TapOverlay();
  EXPECT_EQ(TutorialCanvas::Open().size(), 1u) << "its own tap, after its own delay";
  host.Seconds(0.6);
  EXPECT_TRUE(GameData::GiftTutorialCompleted());
  // The introduction removes itself once it has been seen, while its canvas stays open until the
  // tap below.
  EXPECT_EQ(Introductions(), 0u);
  TapOverlay();
  host.Frames(1);
  EXPECT_TRUE(Canvases().empty());
}

TEST_F(TileIntroTest, HighlightsTheTileNearestTheOriginWithTheTextAboveIt) {
  StartWithIntroductions();
  host.Seconds(2.1);
  // Of the boxes at x = -2 and x = 1 the second is nearer to the origin, with a distance of 1
  // against 2, so the hole must be there.
  const engine::Vec2 box = e().mainCamera()->WorldToScreenPoint({1, 0, 0}).xy();
  const engine::Vec2 gift = e().mainCamera()->WorldToScreenPoint({3, 0, 0}).xy();
  auto hole = [](TutorialCanvas* c) {
    auto* rt = c->highlighter->GetComponent<engine::RectTransform>();
    // Canvas units times the scale factor give pixels, the unit of the camera's screen points.
    return rt->anchoredPosition * rt->scaleFactor();
  };
  auto textY = [](TutorialCanvas* c) {
    auto* rt = c->textContainer->GetComponent<engine::RectTransform>();
    return rt->anchoredPosition.y * rt->scaleFactor();
  };
  ASSERT_EQ(TutorialCanvas::Open().size(), 1u);
  EXPECT_EQ(hole(TutorialCanvas::Open().front()), box);
  EXPECT_GT(textY(TutorialCanvas::Open().front()), box.y);
  host.Seconds(0.6);
  TapOverlay();
  ASSERT_EQ(TutorialCanvas::Open().size(), 1u);
  EXPECT_EQ(hole(TutorialCanvas::Open().front()), gift);
  EXPECT_GT(textY(TutorialCanvas::Open().front()), gift.y);
}

TEST_F(TileIntroTest, ADiscoBallWaitsForItsIntroductionToCloseThenGoesOffByItself) {
  // Clears the boxes and the gift set up by the fixture, so that the disco ball is the only
  // special tile in the row.
  for (auto& t : level(0).FormationPrefab.tiles) t.templateName = "NormalTile";
  level(0).FormationPrefab.tiles[0].templateName = "DiscoBomb";
  e().LoadSceneNow("TestLevel");
  e().DontDestroyOnLoad(e().Instantiate(*engine::Templates::Find("Tutorial_DiscoBomb")));
  host.Frames(1);
  // This reference turns false when the ball is destroyed, so it can be tested both before and
  // after it goes off.
  engine::Ref<DiscoSpecialBomb> disco = GameManager::Instance->Formation->TilesOfKind<DiscoSpecialBomb>().at(0);
  const size_t bottles = GameManager::Instance->Formation->NormalTiles().size();
  // Much longer than the introduction's delay, so the ball had time to go off if nothing were
  // holding it back.
  host.Seconds(5);
  ASSERT_EQ(TutorialCanvas::Open().size(), 1u);
  EXPECT_TRUE(disco) << "held while the player reads";
  // An unchanged number of bottles shows that the ball has not fired any shots behind the canvas
  // either.
  EXPECT_EQ(GameManager::Instance->Formation->NormalTiles().size(), bottles);
  TapOverlay();
  host.Seconds(2);
  EXPECT_FALSE(disco) << "gone off with no tap on it, its shots done";
}

TEST_F(TileIntroTest, ALevelWithoutItsKindLeavesItWaiting) {
  for (auto& t : level(0).FormationPrefab.tiles) t.templateName = "NormalTile";
  StartWithIntroductions();
  // Well beyond the two seconds after which a canvas would appear, so the silence is not just the
  // normal delay.
  host.Seconds(3);
  EXPECT_TRUE(Canvases().empty());
  EXPECT_EQ(Introductions(), 2u);
  EXPECT_FALSE(GameData::BoxTutorialCompleted());
}

TEST_F(TileIntroTest, ARetryDuringTheWaitShowsNothingForTheRestOfTheLaunch) {
  StartWithIntroductions();
  // Halfway through the wait of about two seconds, so the reload interrupts an introduction that
  // has begun but shown nothing.
  host.Seconds(1);
  e().LoadSceneNow("TestLevel");
  host.Seconds(3);
  EXPECT_TRUE(Canvases().empty());
  // Both objects survive the reload and stay unfinished. As the flags are not set either, the
  // introductions are not lost for good.
  EXPECT_EQ(Introductions(), 2u);
  EXPECT_FALSE(GameData::BoxTutorialCompleted()) << "shown again at the next launch";
}

}  // namespace
}  // namespace pourfall::testing
