/*
 * Draws chains across a board of bottles with queued pointer events and checks which bottles join,
 * where the liquid ends up and what a move costs. Start builds the board and fills in merger, so
 * it has to run before a test touches either. Press, MoveTo and Release then queue one event and
 * run one frame apiece, which lets CurrentCombo be read between steps. After the release the pour
 * takes time, so tests wait with RunUntil before comparing fill levels.
 */
#include <gtest/gtest.h>

#include "../board/CollectionFixture.h"
#include "bombs/BombTile.h"
#include "combo/CPITileMerger.h"
#include "combo/CoinTileTouchableArea.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/LineRenderer.h"

namespace pourfall {
namespace {

using engine::Ref;
using engine::Vec2;

// A board played by drawing chains. Without a camera, screen points are world points.
class DragTest : public testing::CollectionFixture {
 protected:
  // The line prefab, the tints and the hook that adds the merger are set before StartBoard, which
  // builds the scene from them. The level number is written afterwards, once there is a manager to
  // hold it. It defaults to 2 because level 1 has a stricter chaining rule.
  std::vector<Ref<NormalTile>> Start(const std::vector<testing::Bottle>& bottles, int levelNumber = 2) {
    assets.prefabs.LinePrefab = "Line";
    assets.colors[0]->GlassTint = {1, 0, 0, 0.8f};
    assets.colors[1]->GlassTint = {0, 0, 1, 0.8f};
    addToScene = [this](engine::Engine&) { merger = handler->object().AddComponent<CPITileMerger>(); };
    auto tiles = StartBoard(bottles);
    Manager().Level->LevelAsInt = levelNumber;
    clicks = NormalTile::OnClicked.Subscribe([this](NormalTile*) { ++clicked; });
    return tiles;
  }
  engine::Input& input() { return host.engine().input(); }
  // The frame matters: a press and release within one frame draw no chain at all, as the tap test
  // below shows.
  void Press(Vec2 at) {
    input().QueuePointerDown(at);
    host.Frames(1);
  }
  void MoveTo(Vec2 at) {
    input().QueuePointerMove(at);
    host.Frames(1);
  }
  void Release() {
    // Releasing where the pointer already is keeps the release from adding a step of its own.
    input().QueuePointerUp(input().pointerPosition());
    host.Frames(1);
  }
  // Press on the first point, pass over the others a frame each, release.
  void Drag(std::initializer_list<Vec2> path) {
    // The path needs at least one point, since the first is read without a check.
    auto it = path.begin();
    Press(*it);
    for (++it; it != path.end(); ++it) MoveTo(*it);
    Release();
  }
  // Order counts in the comparison: the first bottle given is where the chain starts and the last
  // is its top.
  std::vector<NormalTile*> Chain(std::initializer_list<const Ref<NormalTile>*> tiles) {
    std::vector<NormalTile*> out;
    for (const auto* t : tiles) out.push_back(t->get());
    return out;
  }
  bool Settled() { return !handler->IsResolving(); }

  CPITileMerger* merger = nullptr;
  int clicked = 0;
  engine::Subscription clicks;
};

TEST_F(DragTest, EveryBottleAnswersThePointerThroughATriggerCollider) {
  auto b = Start({{0, 0, 0}, {1, 0, 1}});
  for (const auto& t : b) {
    ASSERT_NE(t->GetComponent<CoinTileTouchableArea>(), nullptr);
    EXPECT_TRUE(t->GetComponent<engine::BoxCollider2D>()->isTrigger());
  }
  // This point is about 0.28 from the first bottle's middle and starts a chain. The next one is
  // about 0.36 from the second's middle, on its collider, and does not extend it.
  Press({0.2f, 0.2f});
  EXPECT_EQ(merger->CurrentCombo(), Chain({&b[0]}));
  MoveTo({1.3f, 0.2f});  // inside the second bottle, but off its middle
  EXPECT_EQ(merger->CurrentCombo(), Chain({&b[0]}));
}

TEST_F(DragTest, APressAndReleaseOnOneBottleSpendsAMoveAndMovesNoLiquid) {
  auto b = Start({{0, 0, 0, 0.4f}, {1, 0, 0, 0.3f}});
  Drag({{0, 0}});
  EXPECT_EQ(started, 1);
  EXPECT_EQ(Manager().RemainingMoves(), 4u);
  EXPECT_TRUE(b[0]->IsMarkedForCollection);
  // Settled alone says just that nothing is resolving at this moment, so the wait also asks for a
  // gravity pass to have happened.
  ASSERT_TRUE(RunUntil([&] { return gravityPasses > 0 && Settled(); }, 5));
  EXPECT_FLOAT_EQ(b[0]->FillPercentage(), 0.4f);
  EXPECT_FLOAT_EQ(b[1]->FillPercentage(), 0.3f);
  EXPECT_TRUE(OnBoard(b[0]) && OnBoard(b[1]));
}

TEST_F(DragTest, AChainPoursIntoItsLastBottleWhateverTheColours) {
  // The first two bottles differ in colour and still pour together: 0.2 + 0.3 + 0.1 gives 0.6 in
  // the third. The fourth has the third's colour but was not passed over, so it keeps its 0.1.
  auto b = Start({{0, 0, 0, 0.2f}, {1, 0, 1, 0.3f}, {2, 0, 0, 0.1f}, {3, 0, 0, 0.1f}});
  Press({0, 0});
  MoveTo({1, 0});
  EXPECT_EQ(merger->Line()->points.size(), 2u);
  EXPECT_EQ(merger->Line()->startColor, assets.colors[0]->GlassTint) << "the first bottle's tint";
  EXPECT_FLOAT_EQ(merger->Line()->points[0].z, -CPITileMerger::kLineInFront);
  MoveTo({2, 0});
  Release();
  EXPECT_TRUE(merger->Line()->points.empty()) << "cleared on the release";
  EXPECT_EQ(started, 1);
  ASSERT_TRUE(RunUntil([&] { return !b[0] && !b[1]; }, 5));
  EXPECT_NEAR(b[2]->FillPercentage(), 0.6f, 1e-5);
  EXPECT_FLOAT_EQ(b[3]->FillPercentage(), 0.1f) << "not chained";
}

TEST_F(DragTest, DraggingBackOverTheChainShortensIt) {
  auto b = Start({{0, 0, 0, 0.2f}, {1, 0, 1, 0.3f}, {2, 0, 2, 0.1f}});
  Press({0, 0});
  MoveTo({1, 0});
  MoveTo({2, 0});
  // Returning to the second bottle drops the third from the chain. The second is now last and
  // receives the pour, 0.2 + 0.3 = 0.5, and the third keeps its 0.1.
  MoveTo({1, 0});
  EXPECT_EQ(merger->CurrentCombo(), Chain({&b[0], &b[1]}));
  Release();
  ASSERT_TRUE(RunUntil([&] { return !b[0]; }, 5));
  EXPECT_NEAR(b[1]->FillPercentage(), 0.5f, 1e-5);
  EXPECT_FLOAT_EQ(b[2]->FillPercentage(), 0.1f);
}

TEST_F(DragTest, AJumpDoesNotExtendTheChainWhichGoesOnFromItsTop) {
  auto b = Start({{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 0}, {1, 1, 1}});
  Press({0, 0});
  // The pointer lands on the far bottle in one step, and the bottles it skipped are not picked up
  // on the way. The refused step leaves the chain as it was, so the next move is measured from (0,
  // 0).
  MoveTo({3, 0});  // two cells between
  EXPECT_EQ(merger->CurrentCombo(), Chain({&b[0]}));
  MoveTo({1, 1});  // diagonal from the top
  MoveTo({2, 0});
  EXPECT_EQ(merger->CurrentCombo(), Chain({&b[0], &b[4], &b[2]}));
}

TEST_F(DragTest, TheFirstLevelOnlyChainsRightwards) {
  // A step must increase x here. From (0, 0) the move to -1 is refused, (1, 1) and then (2, 0)
  // both go right and are taken, and the way back to (1, 1) goes left, so it does not shorten the
  // chain either.
  auto b = Start({{-1, 0, 0}, {0, 0, 1}, {1, 0, 2}, {2, 0, 0}, {1, 1, 1}}, 1);
  Press({0, 0});
  MoveTo({-1, 0});
  EXPECT_EQ(merger->CurrentCombo(), Chain({&b[1]}));
  MoveTo({1, 1});
  MoveTo({2, 0});
  EXPECT_EQ(merger->CurrentCombo(), Chain({&b[1], &b[4], &b[3]}));
  MoveTo({1, 1});  // back over the chain
  EXPECT_EQ(merger->CurrentCombo(), Chain({&b[1], &b[4], &b[3]})) << "cannot be shortened";
}

// One step of the pointer from a chain of one bottle at the middle of a plus
// with a corner: up and down go through on any level but the first, which
// only takes a step to the right.
struct StepCase {
  const char* name;
  int level;
  Vec2 to;
  bool extends;
};

class DragStep : public DragTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(DragStep, ExtendsTheChainOrNot) {
  const StepCase& c = GetParam();
  auto b = Start({{0, 0, 0}, {0, 1, 1}, {0, -1, 2}, {1, -1, 1}}, c.level);
  Press({0, 0});
  MoveTo(c.to);
  // A refused step must leave one bottle, not none: zero would mean that the press itself had
  // failed.
  EXPECT_EQ(merger->CurrentCombo().size(), c.extends ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DragStep,
                         ::testing::Values(StepCase{"Up", 2, {0, 1}, true}, StepCase{"Down", 2, {0, -1}, true},
                                           StepCase{"UpOnTheFirstLevel", 1, {0, 1}, false},
                                           StepCase{"DownOnTheFirstLevel", 1, {0, -1}, false},
                                           StepCase{"DownRightOnTheFirstLevel", 1, {1, -1}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A bomb's tap is still taken; the press that set it off draws no chain,
// and the next press draws as ever.
TEST_F(DragTest, APressOnABombSetsItOffAndDrawsNoChain) {
  // The bottles stand three and four cells from the bomb, so they outlast the blast and are there
  // for the second drag.
  auto b = Start({{3, 0, 0, 0.2f}, {4, 0, 0, 0.2f}});
  int exploded = 0;
  auto sub = BombTile::OnExploded.Subscribe([&](BombTile*) { ++exploded; });
  // The bomb is created under the formation's object to be part of the board, and gets a frame
  // before it is asked whether it takes a tap.
  engine::Object* bomb =
      host.engine().Instantiate(*engine::Templates::Find("TNTBomb"), {0, 0, 0}, 0, &Manager().Formation->object());
  host.Frames(1);
  ASSERT_TRUE(bomb->GetComponent<BombTile>()->AcceptsTap());
  Drag({{0, 0}, {3, 0}, {4, 0}});
  host.Frames(1);
  EXPECT_EQ(exploded, 1);
  EXPECT_TRUE(merger->CurrentCombo().empty());
  EXPECT_EQ(started, 0);
  EXPECT_EQ(Manager().RemainingMoves(), 5u) << "a bomb spends no move";
  Drag({{3, 0}, {4, 0}});
  EXPECT_EQ(started, 1);
}

TEST_F(DragTest, ATapPoursNothingAndAHoverNeedsTheButtonAndMoves) {
  auto b = Start({{0, 0, 0, 0.3f}, {1, 0, 0, 0.3f}});
  EXPECT_FALSE(Manager().TakesTaps());
  EXPECT_FALSE(b[0]->AcceptsTap());
  host.PressAt({0, 0});
  host.Seconds(1);
  EXPECT_EQ(clicked, 0);
  EXPECT_EQ(started, 0) << "a press released on its own frame draws no chain";
  EXPECT_EQ(Manager().State, Enums::GameState::Playing);

  // The pointer is over a bottle but the button is up. The next case has the button down and no
  // moves left; neither may start a chain.
  MoveTo({0, 0});
  EXPECT_TRUE(merger->CurrentCombo().empty()) << "button up";
  Manager().SetRemainingMoves(0);
  Press({0, 0});
  EXPECT_TRUE(merger->CurrentCombo().empty()) << "no moves";
  Release();
  EXPECT_EQ(started, 0);
}

TEST_F(DragTest, NoChainIsDrawnWhileAPoursDropsAreFlying) {
  auto b = Start({{0, 0, 0, 0.2f}, {1, 0, 1, 0.2f}, {2, 0, 2, 0.2f}, {3, 0, 2, 0.2f}});
  Drag({{0, 0}, {1, 0}});
  // This press comes on the frame right after the release, while the first pour is still on its
  // way. The started count staying at 1 shows that it was ignored and not saved up for later.
  Press({2, 0});
  EXPECT_TRUE(merger->CurrentCombo().empty());
  Release();
  EXPECT_EQ(started, 1);
}

TEST_F(DragTest, ABottleTakenBeforeTheReleaseLeavesTheChain) {
  auto b = Start({{0, 0, 0, 0.2f}, {1, 0, 1, 0.3f}, {2, 0, 2, 0.1f}});
  Press({0, 0});
  MoveTo({1, 0});
  MoveTo({2, 0});
  host.engine().Destroy(&b[1]->object());  // as a bomb would
  // Lets the removal take effect before the release. The lost bottle's 0.3 goes with it, so the
  // last one ends at 0.2 + 0.1 = 0.3.
  host.Frames(1);
  Release();
  ASSERT_TRUE(RunUntil([&] { return !b[0]; }, 5));
  EXPECT_NEAR(b[2]->FillPercentage(), 0.3f, 1e-5);
}

TEST_F(DragTest, AChainThatMeetsTheGoalsWinsTheLevel) {
  auto b = Start({{0, 0, 0, 0.2f}, {1, 0, 1, 0.3f}});
  int won = 0;
  auto sub = GameManager::OnGameWon.Subscribe([&] { ++won; });
  // The goals are reported as met before the drag, yet the win is awaited, because it follows the
  // pour and not the release itself.
  canvas->complete = true;
  Drag({{0, 0}, {1, 0}});
  ASSERT_TRUE(RunUntil([&] { return won > 0; }, 5));
  EXPECT_EQ(Manager().State, Enums::GameState::Won);
}

}  // namespace
}  // namespace pourfall
