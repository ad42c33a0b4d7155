/*
 * Checks the introductions that present an obstacle kind when a level holds one. They are made
 * beside the level and kept through scene loads, and about two seconds in each highlights the tile
 * of its kind nearest the origin. The tests follow three things that change at different times:
 * the canvases, the saved completion flags, and the introductions that still exist.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/RectTransform.h"
#include "level/GameData.h"
#include "tutorials/TileIntroTutorial.h"
#include "tutorials/TutorialHighlighter.h"
#include "TutorialFixture.h"

namespace pourfall::testing {
namespace {

// A row of seven with boxes at x = -2 and x = 1 and a gift at x = 3, the box
// and gift introductions waiting from start-up.
class TileIntroTest : public TutorialFixture {
 protected:
  void SetUp() override {
    TutorialFixture::SetUp();
    auto& tiles = level(0).FormationPrefab.tiles;
    // Index i stands at x = i - 3, so 1, 4 and 6 become -2, 1 and 3.
    tiles[1].templateName = "Box";
    tiles[4].templateName = "Box";
    tiles[6].templateName = "Gift";
  }
  void StartWithIntroductions() {
    e().LoadSceneNow("TestLevel");
    for (const char* name : {"Tutorial_Box", "Tutorial_Gift"}) {
      // Kept through scene loads, which the retry test below depends on.
      e().DontDestroyOnLoad(e().Instantiate(*engine::Templates::Find(name)));
    }
    host.Frames(1);
  }
  size_t Introductions() { return e().FindObjectsOfType<TileIntroTutorial>().size(); }
};

TEST_F(TileIntroTest, TwoKindsShowTogetherAndOneTapClosesBoth) {
  StartWithIntroductions();
  host.Seconds(1.9);
  EXPECT_TRUE(Canvases().empty());
  host.Seconds(0.2);
  ASSERT_EQ(Canvases().size(), 2u);
  // Done once the canvas has been up its delay, tapped or not.
  host.Seconds(0.6);
  EXPECT_TRUE(GameData::BoxTutorialCompleted());
  EXPECT_TRUE(GameData::GiftTutorialCompleted());
  // The introductions are finished and gone while their canvases stay up, so a canvas must not
  // need its introduction any longer.
  EXPECT_EQ(Introductions(), 0u);
  EXPECT_EQ(Canvases().size(), 2u) << "the canvases wait for the player";
  TapOverlay();
  host.Frames(1);
  EXPECT_TRUE(Canvases().empty());
}

TEST_F(TileIntroTest, HighlightsTheTileNearestTheOriginWithTheTextAboveIt) {
  StartWithIntroductions();
  host.Seconds(2.1);
  // The boxes stand 2 and 1 units from the origin, so the one at x = 1 is expected.
  const engine::Vec2 box = e().mainCamera()->WorldToScreenPoint({1, 0, 0}).xy();
  const engine::Vec2 gift = e().mainCamera()->WorldToScreenPoint({3, 0, 0}).xy();
  std::vector<engine::Vec2> holes;
  for (TutorialCanvas* c : Canvases()) {
    auto* rt = c->highlighter->GetComponent<engine::RectTransform>();
    holes.push_back(rt->anchoredPosition * rt->scaleFactor());
  }
  // Order counts here: the box introduction was made first, so its canvas comes first.
  EXPECT_EQ(holes, (std::vector<engine::Vec2>{box, gift}));
  // The gift's text sits 600 canvas units above it, the box's 400.
  auto textY = [](TutorialCanvas* c) {
    auto* rt = c->textContainer->GetComponent<engine::RectTransform>();
    return rt->anchoredPosition.y * rt->scaleFactor();
  };
  const float scale = canvas().scaleFactor();
  EXPECT_NEAR(textY(Canvases()[0]), box.y + 400 * scale, 0.01f);
  EXPECT_NEAR(textY(Canvases()[1]), gift.y + 600 * scale, 0.01f);
}

TEST_F(TileIntroTest, ALevelWithoutItsKindLeavesItWaiting) {
  for (auto& t : level(0).FormationPrefab.tiles) t.templateName = "NormalTile";
  StartWithIntroductions();
  // Well past the two seconds at which a canvas would be up.
  host.Seconds(3);
  EXPECT_TRUE(Canvases().empty());
  EXPECT_EQ(Introductions(), 2u);
  EXPECT_FALSE(GameData::BoxTutorialCompleted());
}

TEST_F(TileIntroTest, ARetryDuringTheWaitShowsNothingForTheRestOfTheLaunch) {
  StartWithIntroductions();
  // Halfway through the wait, so the reload interrupts it before a canvas appears.
  host.Seconds(1);
  e().LoadSceneNow("TestLevel");
  host.Seconds(3);
  EXPECT_TRUE(Canvases().empty());
  EXPECT_EQ(Introductions(), 2u);
  EXPECT_FALSE(GameData::BoxTutorialCompleted()) << "shown again at the next launch";
}

}  // namespace
}  // namespace pourfall::testing
