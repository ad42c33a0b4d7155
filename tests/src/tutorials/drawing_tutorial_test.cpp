/*
 * Checks the tutorial that teaches drawing a chain: a hand moves over bottles of one colour until
 * the player draws a chain of their own. The fixture makes the level a drawing level, loads it,
 * creates the persistent tutorial and then paints the row in known colours. Tests let time pass,
 * send drags one frame per step, and look at the open canvas, the hand's path and the saved
 * completion flag. The hand's movement is also tested alone, as a plain function of time.
 */
#include <gtest/gtest.h>

#include "TutorialFixture.h"
#include "board/CollectionHandler.h"
#include "combo/CPITileMerger.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/RectTransform.h"
#include "level/GameData.h"
#include "tutorials/TutorialHandPath.h"
#include "tutorials/Tutorial_Drawing.h"

namespace pourfall::testing {
namespace {

// A row of seven played by drawing chains, the drawing tutorial waiting from
// start-up; the row reads red red red green blue green blue from the left.
class DrawingTutorialTest : public TutorialFixture {
 protected:
  // Both the level flag and the merger component are needed for chain drawing; they are set before
  // the scene loads, and the tap test undoes both.
  void SetUp() override {
    TutorialFixture::SetUp();
    level(0).DragToConnect = true;
    assets.prefabs.LinePrefab = "Line";
    addToScene = [](engine::Engine& en) {
      for (CollectionHandler* h : en.FindObjectsOfType<CollectionHandler>()) h->object().AddComponent<CPITileMerger>();
    };
  }
  void Start() {
    e().LoadSceneNow("TestLevel");
    e().DontDestroyOnLoad(e().Instantiate(*engine::Templates::Find("Tutorial_Drawing")));
    host.Frames(1);
    const int colours[] = {0, 0, 0, 1, 2, 1, 2};
    // The colours are set by position in the row after the first frame, long before the canvas is
    // due. Index 0 is the bottle at x = -3, so the reds stand at -3, -2 and -1.
    for (size_t i = 0; i < 7; ++i) Bottle(color(colours[i]), i);
  }
  engine::Vec2 At(int x) { return {static_cast<float>(x), 0}; }
  void Drag(std::initializer_list<int> xs) {
    engine::Input& input = e().input();
    // The list must have at least one entry. With a single one the loop does not run, and the drag
    // is a press and release on the same bottle.
    auto it = xs.begin();
    input.QueuePointerDownAt(At(*it));
    host.Frames(1);
    for (++it; it != xs.end(); ++it) {
      input.QueuePointerMoveAt(At(*it));
      host.Frames(1);
    }
    input.QueuePointerUpAt(At(*(xs.end() - 1)));
    host.Frames(1);
  }
};

TEST_F(DrawingTutorialTest, AHandDrawsAChainOfOneColourUntilThePlayerDrawsOne) {
  Start();
  host.Seconds(1.1);
  ASSERT_EQ(TutorialCanvas::Open().size(), 1u);
  TutorialCanvas* canvas = TutorialCanvas::Open().front();
  // The hand shows just one possible chain, but the canvas accepts presses on the whole row.
  EXPECT_EQ(canvas->collidersToPress().size(), 7u) << "any chain will do";

  auto* path = canvas->object().GetComponentInChildren<TutorialHandPath>();
  ASSERT_NE(path, nullptr);
  std::vector<engine::Vec2> reds;
  for (int x : {-1, -2, -3}) reds.push_back(e().mainCamera()->WorldToScreenPoint({At(x).x, 0, 0}).xy());
  ASSERT_EQ(path->points.size(), 3u) << "the reds, from the one nearest the middle";
  auto* rt = path->GetComponent<engine::RectTransform>();
  // The path is kept in canvas units, so it is scaled to pixels before being compared with the
  // camera's points.
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR((path->points[i] * rt->scaleFactor() - reds[i]).Length(), 0, 0.01f);
  const engine::Vec2 before = rt->anchoredPosition;
  host.Seconds(0.7);
  EXPECT_NE(rt->anchoredPosition, before) << "the hand moves along the chain";

  Drag({0});
  host.Seconds(1.5);  // its move settles
  EXPECT_EQ(TutorialCanvas::Open().size(), 1u) << "a press on one bottle is not a chain";
  // Two neighbouring reds are enough, though they are not the pair the hand starts with, so the
  // player need not copy the hand.
  Drag({-3, -2});
  host.Frames(1);
  EXPECT_TRUE(Canvases().empty());
  EXPECT_TRUE(GameData::DrawingTutorialCompleted());
  EXPECT_TRUE(e().FindObjectsOfType<Tutorial_Drawing>().empty());
}

TEST_F(DrawingTutorialTest, ATapLevelLeavesItWaiting) {
  // Without the flag and the merger, the level is played by taps, and a lesson on drawing would
  // teach something that does not work there.
  level(0).DragToConnect = false;
  addToScene = nullptr;
  Start();
  host.Seconds(2);
  EXPECT_TRUE(Canvases().empty());
  EXPECT_EQ(e().FindObjectsOfType<Tutorial_Drawing>().size(), 1u);
}

TEST(TutorialHandPathTest, RestsOnTheEndsAndGlidesThroughThePointsInOrder) {
  TutorialHandPath path;
  path.points = {{0, 0}, {100, 0}, {100, 50}};
  // The loop is 0.5 s rest, two steps of 1 s and 0.5 s rest. At 1.0 s the hand is half a second
  // into the first step, so at (50, 0); at 2.0 s it is halfway through the second, at (100, 25).
  // From 2.5 s it rests on the last point, and 3.2 s wraps round to 0.2 s.
  path.restSeconds = 0.5f;
  path.secondsPerStep = 1;
  const std::pair<float, engine::Vec2> cases[] = {
      {0.2f, {0, 0}},    {1.0f, {50, 0}}, {2.0f, {100, 25}},
      {2.6f, {100, 50}}, {3.2f, {0, 0}},  // the loop is 3 s: back on the first point
  };
  for (const auto& [t, at] : cases) EXPECT_NEAR((path.PositionAt(t) - at).Length(), 0, 0.01f) << t;
}

}  // namespace
}  // namespace pourfall::testing
