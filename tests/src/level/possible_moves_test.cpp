#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "level/ColourShuffle.h"
#include "level/PossibleMoves.h"
#include "level/assets/TileData.h"

namespace pourfall {
namespace {

TileData Colour(const char* id) {
  TileData c;
  c.id = id;
  return c;
}
const TileData kRed = Colour("red"), kBlue = Colour("blue"), kGreen = Colour("green"), kYellow = Colour("yellow");

MoveBottle At(float x, float y, const TileData& color, bool tappable = true) { return {{x, y, 0}, &color, tappable}; }

struct BoardCase {
  const char* name;
  std::vector<MoveBottle> bottles;
  bool pour;     // a tap pours now
  bool shuffle;  // some reassignment of the colours pours
};
void PrintTo(const BoardCase& c, std::ostream* os) { *os << c.name; }

class BoardMoves : public ::testing::TestWithParam<BoardCase> {};

TEST_P(BoardMoves, PourNowAndAfterAShuffle) {
  EXPECT_EQ(AnyPour(GetParam().bottles), GetParam().pour);
  EXPECT_EQ(ShuffleCanMakeAPour(GetParam().bottles), GetParam().shuffle);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, BoardMoves,
    ::testing::Values(
        BoardCase{"SideBySide", {At(0, 0, kRed), At(1, 0, kRed)}, true, true},
        BoardCase{"Diagonal", {At(0, 0, kRed), At(1, 1, kRed)}, true, true},
        BoardCase{"TwoCellsApart", {At(0, 0, kRed), At(2, 0, kRed)}, false, false},
        // A full or empty bottle takes no tap, but is poured from by a neighbour that does.
        BoardCase{"OneTakesNoTap", {At(0, 0, kRed, false), At(1, 0, kRed)}, true, true},
        BoardCase{"NeitherTakesATap", {At(0, 0, kRed, false), At(1, 0, kRed, false), At(5, 0, kRed)}, false, false},
        // Colours that a shuffle can bring together.
        BoardCase{"LoneColoursSharedFurtherOff", {At(0, 0, kRed), At(1, 0, kBlue), At(2, 0, kRed)}, false, true},
        BoardCase{
            "EveryColourOnce", {At(0, 0, kRed), At(1, 0, kBlue), At(0, 1, kGreen), At(1, 1, kYellow)}, false, false},
        // Holes between every two bottles: no colour can meet another.
        BoardCase{"NoTwoClose", {At(0, 0, kRed), At(2, 0, kBlue), At(4, 0, kRed), At(6, 0, kBlue)}, false, false}),
    [](const ::testing::TestParamInfo<BoardCase>& info) { return std::string(info.param.name); });

std::vector<std::string> Ids(const std::vector<const TileData*>& colours) {
  std::vector<std::string> ids;
  for (const TileData* c : colours) ids.push_back(c ? c->id : "");
  return ids;
}

std::vector<MoveBottle> WithColours(std::vector<MoveBottle> bottles, const std::vector<const TileData*>& colours) {
  for (size_t i = 0; i < bottles.size(); ++i) bottles[i].color = colours[i];
  return bottles;
}

// Only one pair of cells can pour and only one colour is held twice, so
// random draws rarely find it: the reassignment still ends with a pour.
TEST(ColourShuffle, GivesAPourWithTheSameColoursTheSameWayForASeed) {
  std::vector<const TileData*> palette;
  std::vector<TileData> distinct(12);
  for (size_t i = 0; i < distinct.size(); ++i) {
    distinct[i].id = "c" + std::to_string(i);
    palette.push_back(&distinct[i]);
  }
  std::vector<MoveBottle> bottles;
  for (size_t i = 0; i < palette.size(); ++i)
    bottles.push_back({{3.0f * static_cast<float>(i), 0, 0}, palette[i], true});
  bottles.push_back({{1, 0, 0}, palette[5], true});  // the one close pair is (0, 0) and (1, 0)
  ASSERT_FALSE(AnyPour(bottles));
  std::vector<const TileData*> original;
  for (const MoveBottle& b : bottles) original.push_back(b.color);

  for (uint64_t seed : {1u, 7u, 2025u}) {
    engine::Random a(seed), b(seed);
    std::vector<const TileData*> shuffled = ShuffledColours(bottles, a);
    ASSERT_EQ(shuffled.size(), bottles.size());
    EXPECT_TRUE(AnyPour(WithColours(bottles, shuffled))) << seed;
    std::vector<std::string> before = Ids(original), after = Ids(shuffled);
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "the same colours, only moved";
    EXPECT_EQ(Ids(ShuffledColours(bottles, b)), Ids(shuffled)) << "the same seed, the same shuffle";
  }
}

TEST(ColourShuffle, GivesNothingWhenNoReassignmentPours) {
  engine::Random random(3);
  EXPECT_TRUE(ShuffledColours({At(0, 0, kRed), At(1, 0, kBlue)}, random).empty());
  EXPECT_TRUE(ShuffledColours({At(0, 0, kRed), At(2, 0, kRed)}, random).empty());
}

}  // namespace
}  // namespace pourfall
