#include <gtest/gtest.h>

#include "CollectionFixture.h"

namespace pourfall {
namespace {

using testing::CollectionFixture;
using Tiles = std::vector<engine::Ref<NormalTile>>;

constexpr int kRed = 0, kBlue = 1, kGreen = 2;

class CollectionSpreadTest : public CollectionFixture {
 protected:
  // A gravity pass as a pour ends with one; it starts the spread pass.
  void Gravity() { Manager().Formation->BringDownTiles(); }
  int ObjectsNamed(const char* name, engine::Vec3 at) {
    int n = 0;
    for (engine::Object* o : host.engine().AllObjects()) {
      if (o->name == name && o->transform.position() == at) ++n;
    }
    return n;
  }
};

TEST_F(CollectionSpreadTest, FullBottleWithoutItsColourGivesToEveryNeighbourWithinOneAndAHalf) {
  Tiles t = StartBoard({{0, 0, kRed, 1.0f},
                        {1, 0, kBlue, 0.2f},
                        {-1, 0, kGreen, 0.2f},
                        {0, 1, kBlue, 0.2f},
                        {1, 1, kGreen, 0.2f},
                        {-1, 1, kBlue, 0.2f},
                        {0, -1.6f, kGreen, 0.2f}});
  Gravity();
  host.Seconds(0.4);
  EXPECT_FALSE(OnBoard(t[0])) << "collected at once";
  EXPECT_EQ(ObjectsNamed(kGiveNeighbours, {0, 0, -0.5f}), 1);
  ASSERT_TRUE(RunUntil([&] { return t[1]->FillPercentage() > 0.3f; }));
  for (int i = 1; i <= 5; ++i) EXPECT_FLOAT_EQ(t[i]->FillPercentage(), 0.2f + 0.8f / 5) << i;
  EXPECT_FLOAT_EQ(t[6]->FillPercentage(), 0.2f) << "1.6 away gets nothing";
}

TEST_F(CollectionSpreadTest, OverfullBottleStillHandsOutEightTenthsInAll) {
  // Far from each other: colour partners are found wherever they are.
  Tiles t = StartBoard({{0, 0, kRed, 2.4f}, {4, 0, kRed, 0.1f}, {-4, 3, kRed, 0.1f}, {1, 0, kBlue, 0.1f}});
  Gravity();
  ASSERT_TRUE(RunUntil([&] { return t[1]->FillPercentage() > 0.2f; }));
  EXPECT_FLOAT_EQ(t[1]->FillPercentage(), 0.1f + 0.4f);
  EXPECT_FLOAT_EQ(t[2]->FillPercentage(), 0.1f + 0.4f);
  EXPECT_FLOAT_EQ(t[3]->FillPercentage(), 0.1f) << "a neighbour of another colour gets nothing when partners exist";
  EXPECT_EQ(ObjectsNamed(kGiveNeighbours, {0, 0, -0.5f}), 0);
}

TEST_F(CollectionSpreadTest, ChainedPassesRunGravityFourTimesAndFinishOnce) {
  // The pour fills red; red fills the far red; that one, with no red left, fills
  // its blue neighbour; blue, alone of its colour, gives to green, which stays below full.
  Tiles t = StartBoard(
      {{0, 0, kRed, 0.1f}, {1, 0, kRed, 0.9f}, {5, 0, kRed, 0.5f}, {6, 0, kBlue, 0.5f}, {7, 0, kGreen, 0.1f}});
  int finishedAtGravity = -1;
  auto sub = CollectionHandler::OnCollectionFinished.Subscribe([&] { finishedAtGravity = gravityPasses; });
  handler->HandleTileClicked(t[0].get());
  ASSERT_TRUE(RunUntil([&] { return finished == 1; }));
  EXPECT_EQ(gravityPasses, 4);
  EXPECT_EQ(finishedAtGravity, 4) << "only once no bottle is full";
  EXPECT_FALSE(t[0] || t[2] || t[3]);
  EXPECT_FLOAT_EQ(t[4]->FillPercentage(), 0.1f + 0.8f);
  EXPECT_EQ(Manager().InteractionsState, Enums::InteractionState::Unlocked);
  EXPECT_EQ(started, 1);
  host.Seconds(5);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(gravityPasses, 4);
}

TEST_F(CollectionSpreadTest, LaterFullBottlesOfAPassNoLongerSeeTheCollectedOnes) {
  // Full red and full blue side by side, each alone of its colour: red gives to
  // blue, which is collected in the same pass; blue's neighbours are then green only.
  Tiles t = StartBoard({{0, 0, kRed, 1.0f}, {1, 0, kBlue, 1.0f}, {2, 0, kGreen, 0.1f}});
  Gravity();
  ASSERT_TRUE(RunUntil([&] { return t[2]->FillPercentage() > 0.2f; }));
  EXPECT_FLOAT_EQ(t[2]->FillPercentage(), 0.1f + 0.8f);
  EXPECT_FALSE(t[0] || t[1]) << "both collected; the drop aimed at blue landed on nothing";
}

TEST_F(CollectionSpreadTest, DisabledSpreadLeavesFullBottlesAndTheMoveEndsWithItsGravityPass) {
  assets.config.DisableLiquidSpread = true;
  // The green pair far off keeps a move on the board, so the level goes on.
  Tiles t = StartBoard(
      {{0, 0, kRed, 0.1f}, {1, 0, kRed, 0.9f}, {3, 0, kRed, 0.1f}, {6, 0, kGreen, 0.1f}, {7, 0, kGreen, 0.1f}});
  handler->HandleTileClicked(t[0].get());
  ASSERT_TRUE(RunUntil([&] { return gravityPasses == 1; }));
  EXPECT_EQ(finished, 1) << "the move is over as its gravity pass ends";
  EXPECT_EQ(canvas->decisions, 1) << "and the controller decides";
  host.Seconds(10);
  EXPECT_EQ(gravityPasses, 1);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(OnBoard(t[0]));
  EXPECT_FLOAT_EQ(t[0]->FillPercentage(), 1.0f);
  EXPECT_FLOAT_EQ(t[2]->FillPercentage(), 0.1f);
}

}  // namespace
}  // namespace pourfall
