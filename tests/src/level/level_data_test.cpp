/*
 * Tests how LevelData corrects its own fields and counts columns, on boards built by hand without
 * engine or files. The small helpers make tiles, colours and specs; a test fills a LevelData,
 * calls ValidateEverything, which changes the object in place, and compares the fields. Repeated
 * calls matter for the queues in ForcedFromTop, which approach the column count one step at a
 * time. The column cases at the end need no validation and read the count straight from the tiles.
 */
#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level/assets/GoalKinds.h"
#include "level/assets/LevelData.h"

namespace pourfall {
namespace {

// x is the centre of the tile, so a width of 1 at x = 2 covers 1.5 to 2.5. y comes last because
// nearly all boards here are a single row.
TilePlacement Tile(float x, TileKindId kind = TileKindId::NormalTile, int width = 1, float y = 0) {
  TilePlacement t;
  t.templateName = "TestTile";
  t.kind = kind;
  t.position = {x, y};
  t.width = width;
  return t;
}

// One row of 1 x 1 bottles at x = from..to.
std::vector<TilePlacement> Row(int from, int to) {
  std::vector<TilePlacement> tiles;
  for (int x = from; x <= to; ++x) tiles.push_back(Tile(static_cast<float>(x)));
  return tiles;
}

// Both ends of Row are included, so -3 to 3 gives seven columns, the length the queue test works
// towards.
FormationSpec SevenColumns() {
  FormationSpec spec;
  spec.tiles = Row(-3, 3);
  return spec;
}

// The amounts run from 1 to n and all differ, so after trimming they tell which entries were kept.
std::vector<RequiredColor> ColorsWithAmounts(int n) {
  std::vector<RequiredColor> colors;
  for (int i = 1; i <= n; ++i) colors.push_back(RequiredColor{static_cast<uint32_t>(i), DistinctColor{}});
  return colors;
}

std::vector<uint32_t> Amounts(const std::vector<RequiredColor>& colors) {
  std::vector<uint32_t> amounts;
  for (const auto& c : colors) amounts.push_back(c.Amount);
  return amounts;
}

TEST(LevelValidationTest, BringsRequiredColorsToTwoToFive) {
  TileData red;
  LevelData one;
  // A single forced colour is below the minimum of two. It must keep its place at index 0, while
  // the added entry is random, has no forced data and asks for 0.
  one.RequiredColors = {RequiredColor{4, DistinctColor{false, &red}}};
  one.ValidateEverything();
  ASSERT_EQ(one.RequiredColors.size(), 2u);
  EXPECT_EQ(one.RequiredColors[0].Color.ForcedData, &red);
  EXPECT_EQ(one.RequiredColors[1].Amount, 0u);
  EXPECT_TRUE(one.RequiredColors[1].Color.IsRandomData);
  EXPECT_EQ(one.RequiredColors[1].Color.ForcedData, nullptr);

  LevelData none;
  none.ValidateEverything();
  EXPECT_EQ(none.RequiredColors.size(), 2u);

  // Six is one over the maximum: the entry with amount 6 goes and 1 to 5 keep their order. Five,
  // tested next, is the limit and stays as it is.
  LevelData six;
  six.RequiredColors = ColorsWithAmounts(6);
  six.ValidateEverything();
  EXPECT_EQ(Amounts(six.RequiredColors), (std::vector<uint32_t>{1, 2, 3, 4, 5}));

  LevelData five;
  five.RequiredColors = ColorsWithAmounts(5);
  five.ValidateEverything();
  EXPECT_EQ(Amounts(five.RequiredColors), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
}

TEST(LevelValidationTest, BoardCountsOverwriteSpecialGoalsAndLeaveTheRest) {
  LevelData level;
  // Two boxes, one egg, one plain bottle and one camera. The amounts set below disagree with this
  // on purpose: boxes go from 9 to 2, eggs from 0 to 1, gifts from 4 to 0.
  level.FormationPrefab.tiles = {Tile(0, TileKindId::BoxTile), Tile(1, TileKindId::EggTile),
                                 Tile(2, TileKindId::BoxTile), Tile(3), Tile(4, TileKindId::CameraTile)};
  level.Moves = 12;
  level.RequiredAnyColor = 30;
  level.RequiredBoxes = 9;
  level.RequiredEggs = 0;
  level.RequiredGifts = 4;
  level.RequiredCameraPhotos = 6;
  level.RequiredBirdhouseBirds = 2;

  level.ValidateEverything();

  EXPECT_EQ(level.RequiredBoxes, 2);
  EXPECT_EQ(level.RequiredEggs, 1);
  EXPECT_EQ(level.RequiredGifts, 0);
  // Photos and birds keep their authored amounts, 6 with one camera on the board and 2 with no
  // birdhouse at all.
  EXPECT_EQ(level.RequiredCameraPhotos, 6);
  EXPECT_EQ(level.RequiredBirdhouseBirds, 2);
  EXPECT_EQ(level.RequiredAnyColor, 30u);
  EXPECT_EQ(level.Moves, 12u);
  EXPECT_TRUE(level.hasBoxes());
  EXPECT_TRUE(level.hasEggs());
  EXPECT_TRUE(level.hasCameras());
  EXPECT_EQ(level.camerasCount(), 1);
  EXPECT_FALSE(level.hasGifts());
}

TEST(LevelValidationTest, EveryGoalKindCountsItsOwnTilesAndOnlyBoardCountsAreReplaced) {
  // Goal row i gets i + 1 tiles, so a goal reading another row's tiles shows.
  LevelData level;
  // Counts on across all rows, so every tile gets its own x.
  float x = 0;
  for (size_t i = 0; i < kGoalKinds.size(); ++i) {
    for (size_t n = 0; n <= i; ++n) level.FormationPrefab.tiles.push_back(Tile(x++, kGoalKinds[i].tile));
  }
  // goal.amount is a pointer to a LevelData member, so one loop can set every goal. 100 is higher
  // than the largest tile count, 12 in the last row, so a replaced amount cannot be mistaken for a
  // kept one.
  for (const GoalKind& goal : kGoalKinds) level.*goal.amount = 100;
  level.ValidateEverything();
  for (size_t i = 0; i < kGoalKinds.size(); ++i) {
    const GoalKind& goal = kGoalKinds[i];
    EXPECT_EQ(level.CountOf(goal.tile), static_cast<int>(i + 1)) << goal.key;
    EXPECT_EQ(level.*goal.amount, goal.source == GoalAmount::Authored ? 100 : static_cast<int>(i + 1)) << goal.key;
  }
  // Ties the first two rows to their kinds; reordering kGoalKinds means changing these two lines.
  EXPECT_EQ(kGoalKinds[0].source, GoalAmount::Authored) << "camera photos are authored";
  EXPECT_EQ(kGoalKinds[1].source, GoalAmount::Authored) << "birdhouse birds are authored";

  // The named queries, each against its goal's tiles.
  const std::pair<int (LevelData::*)() const, int LevelData::*> named[] = {
      {&LevelData::camerasCount, &LevelData::RequiredCameraPhotos},
      {&LevelData::birdhousesCount, &LevelData::RequiredBirdhouseBirds},
      {&LevelData::boxesCount, &LevelData::RequiredBoxes},
      {&LevelData::wardrobesCount, &LevelData::RequiredWardrobes},
      {&LevelData::giftsCount, &LevelData::RequiredGifts},
      {&LevelData::eggsCount, &LevelData::RequiredEggs},
      {&LevelData::bricksCount, &LevelData::RequiredBricks},
      {&LevelData::jarsCount, &LevelData::RequiredJars},
      {&LevelData::heliumTanksCount, &LevelData::RequiredHeliumTanks},
      {&LevelData::safesCount, &LevelData::RequiredSafes},
      {&LevelData::multiColorsCount, &LevelData::RequiredMultiColors},
      {&LevelData::bigGlassesCount, &LevelData::RequiredBigGlasses},
  };
  // A new goal row without an entry in the table above stops the test here.
  ASSERT_EQ(std::size(named), kGoalKinds.size());
  for (const auto& [count, amount] : named) {
    // The goal member links a query to its row, so the order of the table does not matter. The
    // assertion after it keeps the end iterator from being dereferenced.
    auto row =
        std::find_if(kGoalKinds.begin(), kGoalKinds.end(), [&](const GoalKind& g) { return g.amount == amount; });
    ASSERT_NE(row, kGoalKinds.end());
    EXPECT_EQ((level.*count)(), level.CountOf(row->tile)) << row->key;
  }
}

// On a board of seven columns, five queues grow 5, 6, 7 and nine shrink 9, 8, 7; the third call of
// each loop shows that a matching length stays put.
TEST(LevelValidationTest, ForcedFromTopMovesOneQueuePerValidation) {
  TileData red;
  LevelData shorter;
  shorter.FormationPrefab = SevenColumns();
  shorter.ForcedFromTop.resize(5);
  // Marks the first queue, to show that growing appends empty queues at the end and leaves
  // existing ones alone.
  shorter.ForcedFromTop[0].ForcedColors = {DistinctColor{false, &red}};
  const size_t expectedShort[] = {6, 7, 7};
  for (size_t n : expectedShort) {
    shorter.ValidateEverything();
    EXPECT_EQ(shorter.ForcedFromTop.size(), n);
  }
  ASSERT_EQ(shorter.ForcedFromTop[0].ForcedColors.size(), 1u);
  EXPECT_EQ(shorter.ForcedFromTop[0].ForcedColors[0].ForcedData, &red);
  EXPECT_TRUE(shorter.ForcedFromTop[6].ForcedColors.empty());

  LevelData longer;
  longer.FormationPrefab = SevenColumns();
  longer.ForcedFromTop.resize(9);
  // Index 6 is the last queue that survives the cut to seven, so its colour would be lost if
  // removal began at the front.
  longer.ForcedFromTop[6].ForcedColors = {DistinctColor{false, &red}};
  const size_t expectedLong[] = {8, 7, 7};
  for (size_t n : expectedLong) {
    longer.ValidateEverything();
    EXPECT_EQ(longer.ForcedFromTop.size(), n);
  }
  EXPECT_EQ(longer.ForcedFromTop[6].ForcedColors.size(), 1u) << "queues are removed from the end";
}

struct ColumnCase {
  const char* name;
  std::vector<TilePlacement> tiles;
  int columns;
};

// Without this, GoogleTest would print the raw bytes of the case in a failure message.
void PrintTo(const ColumnCase& c, std::ostream* os) { *os << c.name; }

class ColumnCountTest : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(ColumnCountTest, SpansLeftmostToRightmostEdge) {
  LevelData level;
  level.FormationPrefab.tiles = GetParam().tiles;
  EXPECT_EQ(level.GetColumnCount(), GetParam().columns);
}

// Takes the list by value, so it adds to its own copy and can be used inline in the case table.
std::vector<TilePlacement> With(std::vector<TilePlacement> tiles, TilePlacement extra) {
  tiles.push_back(std::move(extra));
  return tiles;
}

INSTANTIATE_TEST_SUITE_P(
    Boards, ColumnCountTest,
    ::testing::Values(ColumnCase{"SevenSingleCells", Row(-3, 3), 7},
                      // A 2-wide tile centred at 3.5 covers 2.5..4.5: one cell more than a bottle at 3.
                      ColumnCase{"TwoCellTileAtRightEdge", With(Row(-3, 2), Tile(3.5f, TileKindId::GlassTile, 2)), 8},
                      ColumnCase{"TwoCellTileAtLeftEdge", With(Row(-2, 3), Tile(-3.5f, TileKindId::GlassTile, 2)), 8},
                      ColumnCase{"OnlyATwoCellTile", {Tile(0.5f, TileKindId::GlassTile, 2)}, 2},
                      ColumnCase{"OneTile", {Tile(2)}, 1},
                      ColumnCase{"GapInTheMiddleCounts", {Tile(-3), Tile(3, TileKindId::NormalTile, 1, 2)}, 7},
                      ColumnCase{"NoTiles", {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pourfall
