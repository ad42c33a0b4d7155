#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "BombFixture.h"
#include "bombs/HelicopterBomb.h"
#include "level/GameData.h"
#include "level/PossibleMoves.h"

namespace pourfall::testing {
namespace {

// A 5 x 5 board, x and y from -2 to 2: the bombs given, bottles everywhere else.
std::vector<Cell> FullBoard(const std::vector<Cell>& bombs) {
  std::vector<Cell> cells = bombs;
  for (int x = -2; x <= 2; ++x) {
    for (int y = -2; y <= 2; ++y) {
      auto here = [&](const Cell& c) { return c.x == static_cast<float>(x) && c.y == static_cast<float>(y); };
      if (std::none_of(bombs.begin(), bombs.end(), here)) cells.push_back({"NormalTile", float(x), float(y)});
    }
  }
  return cells;
}
constexpr size_t kCells = 25;

// What gravity and the decision do, in order.
class SettlingFixture : public BombFixture {
 protected:
  void SetUp() override {
    BombFixture::SetUp();
    assets.config.RefillDisabled = false;
    subscriptions.push_back(TileFormation::OnBroughtDownTiles.Subscribe([this] { steps.push_back("gravity"); }));
    subscriptions.push_back(CollectionHandler::OnCollectionFinished.Subscribe([this] { steps.push_back("decided"); }));
    subscriptions.push_back(NormalTile::OnCollected.Subscribe([this](NormalTile*) { ++collected; }));
  }
  std::vector<std::string> steps;
  int collected = 0;
};

struct ChainCase {
  const char* name;
  std::vector<Cell> bombs;
  engine::Vec2 tapped;
  uint32_t goal;  // bottles of any colour
  Enums::GameState after;
};
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class BombChain : public SettlingFixture, public ::testing::WithParamInterface<ChainCase> {};

// However long the chain runs, the board falls and refills once, after its
// last rocket, and the level decides then.
TEST_P(BombChain, ClearingMostOfTheBoardRefillsItOnceAndDecides) {
  const ChainCase& c = GetParam();
  (void)GameData::StraightBombDirection();  // merged straights make a cross whatever their turn
  GameManager& m = StartBoard(FullBoard(c.bombs), 5, c.goal);
  host.PressAt(c.tapped);
  host.Seconds(0.3);
  EXPECT_TRUE(steps.empty()) << "nothing falls while the chain still runs";

  host.Seconds(6);
  const size_t bombsLeft = Board().TilesOfKind<BombTile>().size();
  EXPECT_GE(static_cast<size_t>(collected) + c.bombs.size() - bombsLeft, kCells * 7 / 10) << "most of the board went";
  EXPECT_EQ(steps, (std::vector<std::string>{"gravity", "decided"}));
  EXPECT_TRUE(Board().EmptySlots().empty()) << "every hole refilled";
  EXPECT_EQ(Board().NormalTiles().size() + bombsLeft, kCells);
  EXPECT_EQ(m.State, c.after);
  EXPECT_EQ(m.RemainingMoves(), 5u) << "bombs spend no move";
  EXPECT_EQ(m.InteractionsState, Enums::InteractionState::Unlocked);
}

INSTANTIATE_TEST_SUITE_P(
    Chains, BombChain,
    ::testing::Values(
        // Row and column 0, then row 2, column 2 and column -2.
        ChainCase{"Crosses",
                  {{"CrossBomb", 0, 0}, {"CrossBomb", 0, 2}, {"CrossBomb", 2, 2}, {"CrossBomb", -2, 0}},
                  {0, 0},
                  15,
                  Enums::GameState::Won},
        // A cross through the middle, two blasts off its rockets, and row 2.
        ChainCase{"CrossesAndBlasts",
                  {{"CrossBomb", 0, 0}, {"TNTBomb", 2, 0}, {"TNTBomb", 0, -2}, {"CrossBomb", 0, 2}},
                  {0, 0},
                  100,
                  Enums::GameState::Playing},
        // Two straights merge into a cross, which sets the rest off.
        ChainCase{"MergedStraights",
                  {{"StraightBomb", 0, 0},
                   {"StraightBomb", 1, 0},
                   {"CrossBomb", 0, 2},
                   {"CrossBomb", 2, 2},
                   {"CrossBomb", -2, 0}},
                  {0, 0},
                  100,
                  Enums::GameState::Playing}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

// Nothing locks while bombs play out: a bottle tapped meanwhile pours at once,
// and the bombs' gravity pass waits until that move is over.
TEST_F(SettlingFixture, ABottleTappedWhileRocketsFlyPoursAndTheBombsFallAfterItsMove) {
  GameManager& m = StartBoard(FullBoard({{"CrossBomb", 0, 0}}), 5, 100);
  // A pair out of the cross's lines.
  for (engine::Vec2 at : {engine::Vec2{2, 2}, engine::Vec2{2, 1}}) {
    At<NormalTile>(at.x, at.y)->InitializeData(assets.colors[0].get(), &m);
    At<NormalTile>(at.x, at.y)->SetFillPercentage(0.3f);
  }
  for (NormalTile* t : Board().NormalTiles()) {
    const engine::Vec3 p = t->transform().position();
    if (t->Data == assets.colors[0].get() && !(p.x == 2 && p.y > 0)) t->InitializeData(assets.colors[1].get(), &m);
  }
  host.PressAt({0, 0});
  host.Frames(2);
  EXPECT_EQ(m.InteractionsState, Enums::InteractionState::Unlocked);
  ASSERT_TRUE(m.MoveInFlight()) << "the bombs are still settling";

  host.PressAt({2, 2});
  EXPECT_EQ(m.RemainingMoves(), 4u) << "the pour started";
  host.Seconds(8);
  EXPECT_EQ(steps, (std::vector<std::string>{"gravity", "decided", "gravity", "decided"}))
      << "the move's own pass and decision, then the bombs'";
  EXPECT_TRUE(Board().EmptySlots().empty());
  EXPECT_FALSE(m.MoveInFlight());
}

struct BombMoveCase {
  const char* name;
  std::vector<Cell> cells;
  bool spendHelicopter;  // set the helicopter at (0, 0) off first, with nothing to fly to
  bool disableStraight;  // the straight bomb, if any, ignores taps
  bool possible;
};
void PrintTo(const BombMoveCase& c, std::ostream* os) { *os << c.name; }

class BombMoves : public BombFixture, public ::testing::WithParamInterface<BombMoveCase> {};

// A bomb is a move while a tap on it does something: it goes off, or merges.
TEST_P(BombMoves, CountAsAPossibleMoveOnlyIfATapStillDoesSomething) {
  const BombMoveCase& c = GetParam();
  GameManager& m = StartBoard(c.cells);
  if (c.spendHelicopter) {
    At<HelicopterBomb>(0, 0)->TakeDamage();
    ASSERT_TRUE(At<HelicopterBomb>(0, 0)) << "spent where it stood";
  }
  if (c.disableStraight) {
    for (BombTile* b : Board().TilesOfKind<BombTile>()) {
      if (b->Class() == BombClass::Straight) b->ForceDisableBomb();
    }
  }
  EXPECT_EQ(HasPossibleMove(Board(), m.Config()), c.possible);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BombMoves,
    ::testing::Values(
        BombMoveCase{"AStraightBomb", {{"StraightBomb", 0, 0}}, false, false, true},
        BombMoveCase{"ADisabledBomb", {{"StraightBomb", 0, 0}}, false, true, false},
        BombMoveCase{"ASpentHelicopter", {{"HelicopterBomb", 0, 0}}, true, false, false},
        BombMoveCase{
            "ASpentHelicopterBesideAnotherBomb", {{"HelicopterBomb", 0, 0}, {"StraightBomb", 1, 1}}, true, true, true},
        BombMoveCase{"ASpentHelicopterTwoCellsFromAnother",
                     {{"HelicopterBomb", 0, 0}, {"StraightBomb", 2, 0}},
                     true,
                     true,
                     false}),
    [](const ::testing::TestParamInfo<BombMoveCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pourfall::testing
