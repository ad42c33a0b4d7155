/*
 * Checks the board queries that decide whether a bottle touches a special tile and which bottles
 * form a cluster of one colour. Contact cases need only two objects with colliders, while cluster
 * cases build a whole board through the shared fixture. The final test takes the flood from a
 * single bottle as its reference for the sizes computed in one pass, so it proves something only
 * while the flood's own cases pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CollectionFixture.h"
#include "board/FormationSlot.h"
#include "board/SpecialTile.h"
#include "board/TileHelper.h"
#include "engine/physics/Collider2D.h"

namespace pourfall {
namespace {

using engine::Vec2;
using engine::testing::TestHost;

// The least a special tile needs for these cases: damage does nothing to it.
class StillTile : public SpecialTile {
 public:
  void TakeDamage() override {}
};

struct NeighbourCase {
  std::string name;
  Vec2 tileSize;  // the special tile's footprint, centred on the origin
  Vec2 bottleAt;
  bool neighbour;
};

class IsNeighbourTest : public ::testing::TestWithParam<NeighbourCase> {};

TEST_P(IsNeighbourTest, ExactlyOneKindOfContact) {
  const NeighbourCase& c = GetParam();
  TestHost host;
  engine::Object* special = host.Create("special");
  special->AddComponent<engine::BoxCollider2D>()->SetSize(c.tileSize);
  auto* tile = special->AddComponent<StillTile>();
  engine::Object* bottleObject = host.Create("bottle");
  bottleObject->transform.SetPosition({c.bottleAt, 0});
  bottleObject->AddComponent<engine::BoxCollider2D>();
  auto* bottle = bottleObject->AddComponent<NormalTile>();

  // No frame has run, so the answer comes from the positions and sizes just set.
  EXPECT_EQ(TileHelper::IsNeighbour(bottle, tile), c.neighbour);
}

// Contact must be along one axis only: beside or above counts, while a diagonal or a shared centre
// doesn't. For a one-cell tile a centre distance of 1.15 still counts and 1.25 doesn't, which
// brackets the margin. The larger tile reaches 1 from the origin, so a bottle at (1.5, 0.5) sits
// beside its upper cell and one at (1.5, 1.5) is diagonal to it.
INSTANTIATE_TEST_SUITE_P(Cases, IsNeighbourTest,
                         ::testing::Values(NeighbourCase{"RightOfOneCellAtOne", {1, 1}, {1, 0}, true},
                                           NeighbourCase{"BelowOneCell", {1, 1}, {0, -1}, true},
                                           NeighbourCase{"DiagonalAboveRight", {1, 1}, {1, 1}, false},
                                           NeighbourCase{"AtTheCentre", {1, 1}, {0, 0}, false},
                                           NeighbourCase{"SmallGapWithinTheMargin", {1, 1}, {1.15f, 0}, true},
                                           NeighbourCase{"GapBeyondTheMargin", {1, 1}, {1.25f, 0}, false},
                                           NeighbourCase{"TwoCellsAway", {1, 1}, {2, 0}, false},
                                           NeighbourCase{"BesideTheUpperCellOfTwoByTwo", {2, 2}, {1.5f, 0.5f}, true},
                                           NeighbourCase{"OnTopOfTheRightCellOfTwoByTwo", {2, 2}, {0.5f, 1.5f}, true},
                                           NeighbourCase{"DiagonalToTwoByTwo", {2, 2}, {1.5f, 1.5f}, false}),
                         [](const auto& info) { return info.param.name; });

// Bottles as (x, y, colour) and the expected cluster of the first one, by index, in order.
struct ClusterCase {
  std::string name;
  std::vector<testing::Bottle> board;
  std::vector<size_t> cluster;
};

// The fixture is already a ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ClusterTest : public testing::CollectionFixture, public ::testing::WithParamInterface<ClusterCase> {};

// A reach of 1.5 takes in a diagonal step, about 1.41, but not a bottle two cells away.
TEST_P(ClusterTest, FloodsSameColourWithinOneAndAHalf) {
  const ClusterCase& c = GetParam();
  auto tiles = StartBoard(c.board);
  OrderedSet<NormalTile*> cluster = TileHelper::GetClusterFrom(tiles[0].get());
  std::vector<size_t> got;
  for (NormalTile* t : cluster) {
    for (size_t i = 0; i < tiles.size(); ++i) {
      // Turns tiles back into case indexes, which relies on StartBoard returning the bottles in
      // the order given. The order of the cluster is kept, so the comparison checks the order of
      // the flood too.
      if (tiles[i].get() == t) got.push_back(i);
    }
  }
  EXPECT_EQ(got, c.cluster);
}

// Indexes into the fixture's colours, which it adds in the order red, blue, green.
constexpr int kRed = 0, kBlue = 1;

// In the chain case bottle 0 first reaches 3 at x = 1 and 4 at x = -1, in board order; then 3
// reaches 2, and 2 reaches 1. That gives 0, 3, 4, 2, 1, where a depth-first walk would give 0, 3,
// 2, 1, 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClusterTest,
    ::testing::Values(
        ClusterCase{"AloneAmongOtherColours", {{0, 0, kRed}, {1, 0, kBlue}, {0, 1, kBlue}, {2, 0, kRed}}, {0}},
        ClusterCase{"DiagonalContactConnects", {{0, 0, kRed}, {1, 0, kBlue}, {0, 1, kBlue}, {1, 1, kRed}}, {0, 3}},
        ClusterCase{"SeparatedByAnotherColour", {{0, 0, kRed}, {1, 0, kBlue}, {2, 0, kRed}}, {0}},
        // Around the blue bottle through (1, 1): breadth first, in board order at each step.
        ClusterCase{"ConnectedThroughOtherReds", {{0, 0, kRed}, {1, 0, kBlue}, {2, 0, kRed}, {1, 1, kRed}}, {0, 3, 2}},
        ClusterCase{"ChainInBreadthFirstOrder",
                    {{0, 0, kRed}, {3, 0, kRed}, {2, 0, kRed}, {1, 0, kRed}, {-1, 0, kRed}},
                    {0, 3, 4, 2, 1}}),
    [](const auto& info) { return info.param.name; });

using ClusterBoardTest = testing::CollectionFixture;

TEST_F(ClusterBoardTest, BottlesOffTheBoardNeverJoinNorBridge) {
  auto tiles = StartBoard({{0, 0, kRed}, {1, 0, kRed}, {2, 0, kRed}});
  tiles[1]->SlotAttachedTo()->DetachTile();  // as a pour does with the bottles it empties
  OrderedSet<NormalTile*> cluster = TileHelper::GetClusterFrom(tiles[0].get());
  // With the middle bottle gone the outer two are 2 apart, beyond the reach, although the detached
  // one still lies between them.
  EXPECT_EQ(cluster.size(), 1u);
  EXPECT_TRUE(cluster.Contains(tiles[0].get()));
}

}  // namespace
}  // namespace pourfall

namespace pourfall {
namespace {

TEST_F(ClusterBoardTest, OnePassSizesMatchTheFloodFromEveryBottle) {
  // Three colours in a pattern with runs, diagonals and isolated bottles,
  // placed across negative and positive cells of the labelling grid.
  std::vector<testing::Bottle> board;
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 7; ++x) {
      // Cells run from -3.25 to 2.75 across and from -2.5 to 3.5 up, so a grid that rounded toward
      // zero would merge cells around the origin. The colour is a remainder of a non-negative sum
      // and stays within 0 to 2: x = 1, y = 1 gives 4 % 3 = 1, blue.
      board.push_back({static_cast<float>(x) - 3.25f, static_cast<float>(y) - 2.5f, (x * x + 2 * y + x * y) % 3});
    }
  }
  auto tiles = StartBoard(board);
  tiles[10]->SlotAttachedTo()->DetachTile();  // off the board: neither listed nor a bridge
  // Fetched after the detach, so it holds 48 of the 49 bottles. Each entry of sizes belongs to the
  // bottle at the same index in this list, not in tiles.
  std::vector<NormalTile*> onBoard = Manager().Formation->NormalTiles();
  std::vector<size_t> sizes = TileHelper::ClusterSizes(onBoard);
  ASSERT_EQ(sizes.size(), onBoard.size());
  size_t largest = 0;
  for (size_t i = 0; i < onBoard.size(); ++i) {
    EXPECT_EQ(sizes[i], TileHelper::GetClusterFrom(onBoard[i]).size()) << "bottle " << i;
    largest = std::max(largest, sizes[i]);
  }
  EXPECT_GT(largest, 3u);  // the pattern has real clusters to compare
}

}  // namespace
}  // namespace pourfall
