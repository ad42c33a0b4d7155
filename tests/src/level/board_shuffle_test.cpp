/*
 * Checks what the level does when a pour leaves no two touching bottles of one colour: it moves
 * the colours about, offers help through the fail screen, or declares the loss. Play builds and
 * paints a board, Pour taps the red pair away, and RunUntil steps frames until the level has
 * reacted. One test follows a shuffle from start to finish and repeats it with the same seed. The
 * table-driven test sets the remaining bottles, moves and currency against the expected state and
 * loss reason.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "../bombs/BombFixture.h"
#include "app/AutoPlayer.h"
#include "engine/ui/TextLabel.h"
#include "level/BoardShuffle.h"
#include "level/GameData.h"
#include "level/PossibleMoves.h"
#include "ui/LoseScreen.h"
#include "ui/NoticeText.h"

namespace pourfall::testing {
namespace {

constexpr int kRed = 0, kGreen = 1, kBlue = 2, kYellow = 3;

struct Painted {
  float x, y;
  int color;
};

// Bottles of chosen colours on the real level scene; one pour, then what the level does.
class StuckBoardTest : public BombFixture {
 protected:
  // The board is built first and painted afterwards, with each bottle looked up again by its
  // position, so every entry needs a cell of its own.
  GameManager& Play(const std::vector<Painted>& bottles, uint32_t moves) {
    std::vector<Cell> cells;
    for (const Painted& p : bottles) cells.push_back({"NormalTile", p.x, p.y});
    GameManager& m = StartBoard(cells, moves, 100);
    for (const Painted& p : bottles) {
      NormalTile* t = At<NormalTile>(p.x, p.y);
      t->InitializeData(assets.colors[static_cast<size_t>(p.color)].get(), &m);
      t->SetFillPercentage(0.3f);
    }
    return m;
  }
  void Pour(GameManager& m, float x, float y) { m.collectionHandler()->HandleTileClicked(At<NormalTile>(x, y)); }
  // Ids come in the order of NormalTiles(), so two lists can be compared bottle by bottle. Fills()
  // uses the same order.
  std::vector<std::string> Colours() {
    std::vector<std::string> ids;
    for (NormalTile* t : Board().NormalTiles()) ids.push_back(t->Data->id);
    return ids;
  }
  std::vector<float> Fills() {
    std::vector<float> fills;
    for (NormalTile* t : Board().NormalTiles()) fills.push_back(t->FillPercentage());
    return fills;
  }
  // Asks done before each frame, so a condition that already holds runs no frames. The final call
  // also counts a condition met on the last frame; false means the time ran out.
  template <class Done>
  bool RunUntil(Done done, double seconds = 6) {
    for (int i = 0; i < static_cast<int>(seconds / engine::testing::TestHost::kStep) && !done(); ++i) host.Frames(1);
    return done();
  }
};

// A row where no two neighbours share a colour once the red pair has poured.
const std::vector<Painted> kRow = {{-2, 0, kGreen}, {-1, 0, kBlue}, {0, 0, kRed},
                                   {1, 0, kGreen},  {2, 0, kBlue},  {0, 1, kRed}};

TEST_F(StuckBoardTest, IsShuffledIntoAPourWithItsFillsAndColoursTheSameWayForASeed) {
  std::vector<std::vector<std::string>> shuffles;
  for (int run = 0; run < 2; ++run) {
    // Seeding comes before the board is built, so both runs draw the same random numbers from the
    // start.
    host.engine().random().Seed(41);
    GameManager& m = Play(kRow, 5);
    Pour(m, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return m.IsShuffling(); }));
    // Taken after the shuffle has begun but before any colour has moved: the board still has no
    // possible move two lines below.
    const std::vector<std::string> before = Colours();
    const std::vector<float> fills = Fills();
    ASSERT_FALSE(HasPossibleMove(Board(), m.Config()));
    auto* notice = host.engine().FindObjectOfType<NoticeText>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->label->text, BoardShuffle::kNotice);
    EXPECT_FALSE(m.TakesMoves()) << "no bottle takes a tap while the colours change";
    AutoPlayer bot(AutoPlayStrategy::Greedy, 1);
    EXPECT_EQ(bot.Choose(host.engine()), nullptr) << "the bot waits";

    ASSERT_TRUE(RunUntil([&] { return !m.IsShuffling(); }));
    EXPECT_TRUE(HasPossibleMove(Board(), m.Config()));
    EXPECT_EQ(Fills(), fills);
    std::vector<std::string> after = Colours(), sortedBefore = before;
    // Saved before the sort below, because the comparison of the two runs needs the arrangement
    // and not just the set of colours.
    shuffles.push_back(after);
    std::sort(after.begin(), after.end());
    std::sort(sortedBefore.begin(), sortedBefore.end());
    EXPECT_EQ(after, sortedBefore) << "the board's own colours, moved about";
    EXPECT_NE(bot.Choose(host.engine()), nullptr);
    EXPECT_EQ(m.State, Enums::GameState::Playing);
    // Five moves less the one red pour leave four.
    EXPECT_EQ(m.RemainingMoves(), 4u) << "the shuffle costs no move";
  }
  EXPECT_EQ(shuffles[0], shuffles[1]);
}

struct StuckCase {
  const char* name;
  std::vector<Painted> others;  // beside the red pair at (-3, 0) and (-3, 1), which pours first
  uint32_t moves;
  int currency;
  bool drawing;
  Enums::GameState state;
  Enums::LossReason reason;
  // Compared only when the level was not lost: whether the fail screen is up, and whether a
  // shuffle is running.
  bool offered, shuffled;
};
void PrintTo(const StuckCase& c, std::ostream* os) { *os << c.name; }

// With the reds gone no colour is left twice, so no rearrangement can make a pair.
const std::vector<Painted> kEachColourOnce = {{0, 0, kBlue}, {1, 0, kGreen}, {2, 0, kYellow}};
// Two blues remain, but the bottles stand at x = 0, 2 and 4, so no two touch wherever the colours
// go.
const std::vector<Painted> kApart = {{0, 0, kBlue}, {2, 0, kBlue}, {4, 0, kGreen}};
// Swapping the green with either end brings the two blues together.
const std::vector<Painted> kShufflable = {{0, 0, kBlue}, {1, 0, kGreen}, {2, 0, kBlue}};

class StuckBoards : public StuckBoardTest, public ::testing::WithParamInterface<StuckCase> {};

TEST_P(StuckBoards, AreShuffledOrLostAsNoMovePossible) {
  const StuckCase& c = GetParam();
  std::vector<Painted> bottles = {{-3, 0, kRed}, {-3, 1, kRed}};
  bottles.insert(bottles.end(), c.others.begin(), c.others.end());
  GameManager& m = Play(bottles, c.moves);
  GameData::SetTotalPlayerCurrency(c.currency);
  m.TapsEnabled = !c.drawing;
  bool lost = false;
  Enums::GameState state = Enums::GameState::Playing;
  Enums::LossReason reason = Enums::LossReason::None;
  // State and reason are copied inside the event, so the test judges them as they stand when the
  // loss is announced.
  auto losses = GameManager::OnGameLost.Subscribe([&] {
    lost = true;
    state = GameManager::Instance->State;
    reason = GameManager::Instance->LossReason;
  });
  Pour(m, -3, 0);
  // The result is ignored on purpose: on the drawing level none of the three happens, and running
  // out the time is the expected outcome.
  RunUntil([&] { return lost || m.failScreenInstance() || m.IsShuffling(); });
  if (!lost) {
    state = m.State;
    reason = m.LossReason;
    EXPECT_EQ(m.failScreenInstance() != nullptr, c.offered);
    EXPECT_EQ(m.IsShuffling(), c.shuffled);
  }
  EXPECT_EQ(state, c.state);
  EXPECT_EQ(reason, c.reason);
  if (lost) {
    // The card says why: with moves spent, or on a board nothing could help.
    LoseScreen* card = nullptr;
    // The card is polled for because it may appear some frames after the loss; the assignment in
    // the condition keeps the pointer for the checks below.
    RunUntil([&] { return (card = host.engine().FindObjectOfType<LoseScreen>()) != nullptr; });
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->titleTextMesh->text,
              c.reason == Enums::LossReason::NoMovePossible ? "No moves possible" : "Out of moves");
  }
}

using GS = Enums::GameState;
using LR = Enums::LossReason;
// With one move, the red pour spends the last. The shufflable board then gets the offer with 500
// currency and is lost as OutOfMoves with 0, while the same board with three moves is shuffled.
INSTANTIATE_TEST_SUITE_P(
    Cases, StuckBoards,
    ::testing::Values(
        StuckCase{"EachColourOnce", kEachColourOnce, 3, 0, false, GS::Failed, LR::NoMovePossible, false, false},
        StuckCase{"NoTwoBottlesClose", kApart, 3, 0, false, GS::Failed, LR::NoMovePossible, false, false},
        StuckCase{"Shufflable", kShufflable, 3, 0, false, GS::Playing, LR::None, false, true},
        // More moves could not help: no offer, however rich the player.
        StuckCase{"LastMoveAndNothingCanHelp", kEachColourOnce, 1, 500, false, GS::Failed, LR::NoMovePossible, false,
                  false},
        StuckCase{"LastMoveShufflable", kShufflable, 1, 500, false, GS::Playing, LR::None, true, false},
        StuckCase{"LastMoveShufflableAndPoor", kShufflable, 1, 0, false, GS::Failed, LR::OutOfMoves, false, false},
        // A chain of one is always a move.
        StuckCase{"DrawingLevel", kEachColourOnce, 3, 0, true, GS::Playing, LR::None, false, false}),
    [](const ::testing::TestParamInfo<StuckCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pourfall::testing
