/*
 * Plays whole moves on a small board and checks how a tapped bottle gathers its colour, when the
 * board locks and unlocks, and when gravity and the spread pass follow. Each test builds its board
 * with StartBoard, taps through the handler, then steps the host frame by frame until an expected
 * state shows. The fixture's counters (started, failed, finished, gravityPasses) and the canvas's
 * decisions record what the move announced. Bottles are held as Refs, which turn false once their
 * tile is destroyed, so a collected bottle can still be asked about.
 */
#include <gtest/gtest.h>

#include <map>

#include "CollectionFixture.h"

namespace pourfall {
namespace {

using testing::CollectionFixture;
using Tiles = std::vector<engine::Ref<NormalTile>>;

constexpr int kRed = 0, kBlue = 1;
// Unit of the timing tolerances: RunUntil can only notice a change on a frame boundary, so times
// are compared to within two or three frames.
constexpr double kFrame = engine::testing::TestHost::kStep;

class CollectionPourTest : public CollectionFixture {
 protected:
  double Now() { return host.time().timeExact(); }
};

TEST_F(CollectionPourTest, ClusterPoursIntoTheTappedBottleWhichSpreadsAfterGravity) {
  // Tapped 0.1 with three touching reds at 0.3, 0.2, 0.4; two more reds far away.
  Tiles t = StartBoard({{0, 0, kRed, 0.1f},
                        {1, 0, kRed, 0.3f},
                        {-1, 0, kRed, 0.2f},
                        {0, 1, kRed, 0.4f},
                        {4, 0, kRed, 0.2f},
                        {-4, 0, kRed, 0.3f}});
  double tap = Now();
  handler->HandleTileClicked(t[0].get());
  EXPECT_EQ(started, 1);
  EXPECT_EQ(Manager().RemainingMoves(), 4u);
  EXPECT_EQ(Manager().InteractionsState, Enums::InteractionState::Locked);
  EXPECT_TRUE(t[0]->IsMarkedForCollection);

  // All three partners lie at distance 1.0, so they share the first ring, due 0.015 s after the
  // tap; one frame of 1/60 s already covers it.
  host.Frames(1);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_FLOAT_EQ(t[i]->FillPercentage(), 0) << i;
    EXPECT_FALSE(OnBoard(t[i])) << "a poured bottle leaves the board at once";
    EXPECT_TRUE(t[i]->IsMarkedForCollection);
  }

  ASSERT_TRUE(RunUntil([&] { return t[0]->FillPercentage() > 0.9f; }));
  EXPECT_NEAR(Now() - tap, assets.config.LiquidTravelDuration, 3 * kFrame) << "the drops land together";
  // 0.1 + 0.3 + 0.2 + 0.4 = 1.0. The start values are chosen so that the pour just fills the
  // bottle, which is what makes the later spread happen.
  EXPECT_NEAR(t[0]->FillPercentage(), 1.0f, 1e-6f);
  EXPECT_GE(t[0]->FillPercentage(), assets.config.ConsideredFull) << "full, so no longer tappable";
  EXPECT_EQ(Manager().InteractionsState, Enums::InteractionState::Unlocked);

  ASSERT_TRUE(RunUntil([&] { return gravityPasses == 1; }));
  double gravity = Now();
  EXPECT_NEAR(gravity - tap, 2 * assets.config.LiquidTravelDuration, 3 * kFrame);
  EXPECT_FALSE(t[1] || t[2] || t[3]) << "collected before gravity";
  EXPECT_TRUE(OnBoard(t[0]));

  ASSERT_TRUE(RunUntil([&] { return !OnBoard(t[0]); }));
  EXPECT_NEAR(Now() - gravity, CollectionHandler::kSpreadDelay, 2 * kFrame);
  EXPECT_FLOAT_EQ(t[4]->FillPercentage(), 0.2f) << "the drops are still flying";

  // The full bottle hands out 0.8 in all, shared by the two far reds: 0.4 each. The 0.3 threshold
  // lies between the old 0.2 and the new 0.6, so the loop stops in the frame of landing.
  ASSERT_TRUE(RunUntil([&] { return t[4]->FillPercentage() > 0.3f; }));
  EXPECT_FLOAT_EQ(t[4]->FillPercentage(), 0.2f + 0.4f);
  EXPECT_FLOAT_EQ(t[5]->FillPercentage(), 0.3f + 0.4f);
  EXPECT_EQ(finished, 0);

  ASSERT_TRUE(RunUntil([&] { return finished == 1; }));
  // One pass after the pour and one after the spread. The receivers end at 0.6 and 0.7, below
  // full, so no further spread follows.
  EXPECT_EQ(gravityPasses, 2);
  EXPECT_EQ(canvas->decisions, 1);
}

TEST_F(CollectionPourTest, RingsPourNearestFirstFifteenMillisecondsApart) {
  constexpr double dt = 0.005;  // fine frames, to see the 0.015 s rings
  // The diagonal bottle is listed before the nearer ones, so pouring in board order instead of by
  // distance would fail the test.
  Tiles t = StartBoard({{0, 0, kRed, 0.1f}, {1, 1, kRed, 0.1f}, {1, 0, kRed, 0.1f}, {-1, 0, kRed, 0.1f}});
  double tap = Now();
  handler->HandleTileClicked(t[0].get());
  std::map<int, double> pouredAt;
  for (int frame = 0; frame < 40; ++frame) {
    host.Frames(1, dt);
    for (int i = 1; i <= 3; ++i) {
      // Only the first frame in which a bottle reads empty is kept. The 40 frames span 0.2 s,
      // enough for rings at about 0.015 and 0.03 s.
      if (!pouredAt.count(i) && t[i]->FillPercentage() == 0) pouredAt[i] = Now();
    }
  }
  ASSERT_EQ(pouredAt.size(), 3u);
  // Distances 1.0 (right), 1.0 (left), 1.414 (diagonal, first in board order).
  EXPECT_EQ(pouredAt[2], pouredAt[3]) << "equal distances pour in the same frame";
  // A ring is seen at the first frame at or after its due time, hence less than one dt late; 1e-6
  // absorbs rounding in the summed frame times.
  EXPECT_GE(pouredAt[2] - tap, 0.015 - 1e-6);
  EXPECT_LT(pouredAt[2] - tap, 0.015 + dt);
  EXPECT_GE(pouredAt[1] - pouredAt[2], 0.015 - 1e-6);
  EXPECT_LT(pouredAt[1] - pouredAt[2], 0.015 + dt);
}

TEST_F(CollectionPourTest, TapWithoutPartnerSpendsNoMoveAndStillDecides) {
  // The second red is two cells away with a blue between, so it doesn't count as touching.
  Tiles t = StartBoard({{0, 0, kRed, 0.3f}, {1, 0, kBlue, 0.3f}, {2, 0, kRed, 0.3f}});
  handler->HandleTileClicked(t[0].get());
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(started, 0);
  EXPECT_EQ(Manager().RemainingMoves(), 5u);
  EXPECT_EQ(Manager().InteractionsState, Enums::InteractionState::Unlocked);
  EXPECT_EQ(canvas->decisions, 1) << "the controller decided";
  // Time for a delayed gravity pass to show up, if the refused tap had started one.
  host.Seconds(3);
  EXPECT_EQ(gravityPasses, 0);
  EXPECT_FLOAT_EQ(t[0]->FillPercentage(), 0.3f);
  EXPECT_TRUE(OnBoard(t[0]));
}

TEST_F(CollectionPourTest, SecondMoveMayStartOnceTheFirstHasLanded) {
  // Two separate pairs whose pours end at 0.4: no bottle fills, so each move needs just one
  // gravity pass.
  Tiles t = StartBoard({{0, 0, kRed, 0.2f}, {1, 0, kRed, 0.2f}, {5, 0, kBlue, 0.2f}, {6, 0, kBlue, 0.2f}});
  handler->HandleTileClicked(t[0].get());
  ASSERT_TRUE(RunUntil([&] { return Manager().InteractionsState == Enums::InteractionState::Unlocked; }));
  EXPECT_EQ(gravityPasses, 0) << "the first move is still collecting";
  handler->HandleTileClicked(t[2].get());
  EXPECT_EQ(started, 2);
  EXPECT_EQ(Manager().RemainingMoves(), 3u);

  ASSERT_TRUE(RunUntil([&] { return finished == 2; }));
  EXPECT_EQ(gravityPasses, 2) << "each move ran its own gravity and spread pass";
  EXPECT_FLOAT_EQ(t[0]->FillPercentage(), 0.4f);
  EXPECT_FLOAT_EQ(t[2]->FillPercentage(), 0.4f);
  host.Seconds(5);
  EXPECT_EQ(finished, 2);
}

TEST_F(CollectionPourTest, BottlesDestroyedDuringAMoveAreLeftAlone) {
  Tiles t = StartBoard({{0, 0, kRed, 0.1f},
                        {1, 0, kRed, 0.2f},
                        {1, 1, kRed, 0.3f},  //
                        {5, 0, kBlue, 0.1f},
                        {6, 0, kBlue, 0.2f}});
  // The diagonal bottle would pour in the second ring; it is gone by then.
  handler->HandleTileClicked(t[0].get());
  // Destroyed after the tap but before any frame runs, so its 0.3 must be missing: the sum is 0.3,
  // not 0.6.
  host.engine().Destroy(&t[2]->object());
  ASSERT_TRUE(RunUntil([&] { return t[0]->FillPercentage() > 0.2f; }));
  EXPECT_FLOAT_EQ(t[0]->FillPercentage(), 0.1f + 0.2f);

  // The receiving bottle goes while the drop flies: the pour still collects and runs gravity.
  handler->HandleTileClicked(t[3].get());
  host.Seconds(0.5);
  host.engine().Destroy(&t[3]->object());
  ASSERT_TRUE(RunUntil([&] { return finished == 2; }));
  EXPECT_EQ(started, 2);
  EXPECT_FALSE(t[3]);
  EXPECT_FALSE(t[4]) << "the poured bottle is still collected";
  EXPECT_EQ(gravityPasses, 2);
}

}  // namespace
}  // namespace pourfall
