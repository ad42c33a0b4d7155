#include <gtest/gtest.h>

#include "BombFixture.h"
#include "app/InteractionsCounter.h"
#include "bombs/CrossBombTile.h"
#include "bombs/StraightBombTile.h"
#include "bombs/TNTBombTile.h"
#include "effects/LiquidTrail.h"
#include "engine/render/LineRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreService.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "level/GameData.h"
#include "ui/GameCanvas.h"

namespace pourfall::testing {
namespace {

using BombTiles = BombFixture;

// The bombs' and rockets' own lists stand in for a search of every component
// where the lookahead looks each frame: they must find the same, in the same
// order, while a chain sets bombs off, a helicopter leaves the board and
// rockets come and go, and hold nothing once the scene is gone.
TEST_F(BombTiles, TheirOwnListsFindWhatASearchOfEveryComponentFinds) {
  engine::Engine& e = host.engine();
  auto present = [&e](const auto& all) {
    std::vector<std::decay_t<decltype(*all.front())>*> found;
    for (auto* c : all) {
      if (c->object().activeInHierarchy()) found.push_back(c);
    }
    return found;
  };
  StartBoard({{"StraightBomb", 0, 0},
              {"HelicopterBomb", 2, 0},
              {"TNTBomb", 0, 2},
              {"NormalTile", 3, 3},
              {"NormalTile", -3, 3},
              {"NormalTile", 3, -3}});
  host.PressAt({0, 0});
  size_t mostRockets = 0;
  for (int frame = 0; frame < 240; ++frame) {
    ASSERT_EQ(present(BombTile::All()), e.FindObjectsOfType<BombTile>()) << frame;
    ASSERT_EQ(present(BombRocket::All()), e.FindObjectsOfType<BombRocket>()) << frame;
    mostRockets = std::max(mostRockets, Rockets());
    host.Frames(1);
  }
  EXPECT_GT(mostRockets, 0u);
  EXPECT_EQ(ExplodedOf(BombClass::Helicopter), 1) << "the chain reached every bomb";
  e.LoadSceneNow("Elsewhere");
  EXPECT_TRUE(BombTile::All().empty());
  EXPECT_TRUE(BombRocket::All().empty());
}

// Two loads of two bombs make four reads of the stored direction, which must carry on from one
// load to the next.
TEST_F(BombTiles, StraightBombsTakeTurnsAcrossStartsAndRestarts) {
  std::vector<Cell> board = {{"StraightBomb", 0, 0}, {"StraightBomb", 2, 0}};
  std::vector<int> directions;
  std::vector<float> turns;
  for (int attempt = 0; attempt < 2; ++attempt) {  // the second load is a restart
    StartBoard(board);
    for (StraightBombTile* bomb : Board().TilesOfKind<StraightBombTile>()) {
      directions.push_back(bomb->Direction());
      turns.push_back(bomb->transform().rotation());
    }
  }
  EXPECT_EQ(directions, (std::vector<int>{1, -1, 1, -1}));
  // Direction 1 goes with a turn of -90 and lies horizontal; -1 goes with no turn and stands
  // vertical.
  EXPECT_EQ(turns, (std::vector<float>{-90, 0, -90, 0}));
  // Four flips lead from 1 through -1, 1 and -1 back to 1, the value the next bomb would get.
  EXPECT_EQ(host.engine().store().GetInt("diagonalbombdirectionkey"), 1);
}

TEST_F(BombTiles, ForcedDirectionStillMovesTheAlternationOn) {
  // The board holds no straight bomb, so the one made below is the first to read the stored
  // direction.
  StartBoard({{"NormalTile", 0, 0}});
  auto* t = GameManager::Instance->Formation;
  const engine::Template* straight = engine::Templates::Find("StraightBomb");
  auto* bomb = host.engine().Instantiate(*straight, {3, 3, 0}, 0, &t->object())->GetComponent<StraightBombTile>();
  // Forced before the first frame runs; the frame after it must leave the forced direction alone.
  bomb->ForceDirection(1);
  host.Frames(1);
  EXPECT_EQ(bomb->Direction(), 1);
  EXPECT_FALSE(bomb->isVertical);
  // This call is itself a read: the bomb took the 1, so the second read gives -1. Had forcing
  // skipped the read, it would give 1.
  EXPECT_EQ(GameData::StraightBombDirection(), -1) << "the forced bomb read the stored 1";
}

// A vertical bomb: the box beside it is hit across its line, the bottle beside
// it is not (side damage reaches special tiles only), the glass above by the rocket.
TEST_F(BombTiles, VerticalBombHitsSideSpecialsAndFiresAlongItsColumn) {
  (void)GameData::StraightBombDirection();  // the next bomb is vertical
  // The read above has to come before the load. It uses up the first 1, so this bomb gets -1.
  StartBoard({{"Glass", 0, 1}, {"Box", -1, 0}, {"StraightBomb", 0, 0}, {"NormalTile", 1, 0}, {"NormalTile", 3, 3}});
  auto* box = At<StandInTile>(-1, 0);
  auto* glass = At<StandInTile>(0, 1);
  // Held by a Ref, not a raw pointer, because the check at the end asks whether the bottle still
  // exists.
  engine::Ref<NormalTile> bottle = At<NormalTile>(1, 0);
  ASSERT_TRUE(At<StraightBombTile>(0, 0)->isVertical);

  host.PressAt({0, 0});
  EXPECT_EQ(box->hits, 1);
  EXPECT_EQ(glass->hits, 0) << "the rockets start flying on the next frame";
  EXPECT_EQ(Rockets(), 2u);
  host.Frames(10);
  auto trails = host.engine().FindObjectsOfType<LiquidTrail>();
  ASSERT_EQ(trails.size(), 2u) << "each rocket draws a trail";
  EXPECT_GT(trails[0]->GetComponent<engine::LineRenderer>()->points.size(), 2u);
  LetRocketsFly();
  // Still 1 after the flight: the side damage came once, at the press, and the rockets in the
  // other column add nothing.
  EXPECT_EQ(box->hits, 1);
  EXPECT_EQ(glass->hits, 1);
  EXPECT_TRUE(bottle);
  EXPECT_EQ(ExplodedOf(BombClass::Straight), 1);
  // With the 2 s of LetRocketsFly this makes 3.2 s, just past the flight time.
  host.Seconds(1.2);
  EXPECT_EQ(Rockets(), 0u) << "spent rockets are gone after their 3 s flight";
}

// A bottle being poured is left to its pour: the rocket flies over it and on.
TEST_F(BombTiles, RocketsPassOverBottlesMarkedForCollection) {
  StartBoard({{"CrossBomb", 0, 0}, {"NormalTile", 1, 0}, {"NormalTile", 2, 0}, {"NormalTile", 0, 1}});
  engine::Ref<NormalTile> marked = At<NormalTile>(1, 0);
  engine::Ref<NormalTile> behind = At<NormalTile>(2, 0);
  engine::Ref<NormalTile> above = At<NormalTile>(0, 1);
  marked->IsMarkedForCollection = true;
  At<BombTile>(0, 0)->TakeDamage();
  LetRocketsFly();
  EXPECT_TRUE(marked);
  EXPECT_FALSE(behind) << "the rocket flew on past it";
  EXPECT_FALSE(above);
}

// One bomb kind and the number of rockets that two hits must leave in the air.
struct DoubleHit {
  const char* name;
  const char* bomb;
  size_t rockets;  // after two hits in one frame
};

class BombHitTwice : public BombFixture, public ::testing::WithParamInterface<DoubleHit> {};

// Two rockets or blasts reaching a bomb in the same frame: a straight bomb
// and a TNT go off once; a cross keeps no flag and fires twice.
TEST_P(BombHitTwice, InOneFrame) {
  StartBoard({{GetParam().bomb, 0, 0}, {"NormalTile", 1, 1}, {"NormalTile", 3, 3}});
  int tntBlasts = 0, collected = 0;
  // Declared after the counters they capture by reference, so the subscriptions are destroyed
  // first.
  auto s1 = TNTBombTile::OnExplodedTNT.Subscribe([&](TNTBombTile*) { ++tntBlasts; });
  auto s2 = NormalTile::OnCollected.Subscribe([&](NormalTile*) { ++collected; });
  auto* bomb = At<BombTile>(0, 0);
  bomb->TakeDamage();
  bomb->TakeDamage();
  // Counted before another frame runs, so these are the rockets launched by the two calls
  // themselves.
  EXPECT_EQ(Rockets(), GetParam().rockets);
  host.Frames(1);
  // Holds for the cross as well: it fires twice but is reported as exploded once.
  EXPECT_EQ(exploded.size(), 1u);
  if (std::string(GetParam().bomb) == "TNTBomb") {
    EXPECT_EQ(tntBlasts, 1);
    EXPECT_EQ(collected, 1) << "the bottle in the square, once";
  }
}

// A straight bomb launches 2 rockets once, a cross 4 per hit and so 8, a TNT none.
INSTANTIATE_TEST_SUITE_P(Kinds, BombHitTwice,
                         ::testing::Values(DoubleHit{"Straight", "StraightBomb", 2}, DoubleHit{"Cross", "CrossBomb", 8},
                                           DoubleHit{"TNT", "TNTBomb", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BombTiles, ALevelPlayedByDrawingChainsSetsATappedBombOffAloneWithoutMerging) {
  GameManager& manager = StartBoard({{"TNTBomb", 0, 0}, {"TNTBomb", 1, 0}, {"NormalTile", 3, 0}});
  manager.TapsEnabled = false;  // as the drag-to-connect mode sets it
  int merges = 0;
  auto sub = BombsMerger::OnBombsMergeStarted.Subscribe([&] { ++merges; });
  host.PressAt({0, 0});
  host.Seconds(1);
  EXPECT_EQ(merges, 0);
  EXPECT_EQ(exploded.size(), 2u) << "the tapped bomb by itself, and the other by its blast";
  EXPECT_EQ(manager.RemainingMoves(), 5u);
}

// The 5 x 5 block less its centre holds 24 bottles. The 8 with both coordinates within 1 go, and
// the 16 at distance 2 along x or y stay.
TEST_F(BombTiles, TNTBlastIsTheThreeByThreeSquareWithoutItsEdge) {
  std::vector<Cell> board = {{"TNTBomb", 0, 0}};
  for (int x = -2; x <= 2; ++x) {
    for (int y = -2; y <= 2; ++y) {
      if (x || y) board.push_back({"NormalTile", static_cast<float>(x), static_cast<float>(y)});
    }
  }
  StartBoard(board);
  At<BombTile>(0, 0)->TakeDamage();
  host.Frames(1);
  for (NormalTile* t : Board().NormalTiles()) {
    engine::Vec3 p = t->transform().position();
    EXPECT_TRUE(std::abs(p.x) > 1.5f || std::abs(p.y) > 1.5f) << p.x << ", " << p.y << " was inside";
  }
  EXPECT_EQ(Board().NormalTiles().size(), 16u) << "the ring of cells whose edges touch the square stays";
}

// The conditions at the moment of the tap, and whether the cross must fire its four rockets.
struct TapCase {
  const char* name;
  Enums::GameState state;
  Enums::InteractionState lock;
  uint32_t moves;
  bool disabled;
  bool goesOff;
};

class BombTap : public BombFixture, public ::testing::WithParamInterface<TapCase> {};

// Only the level's state and a forced disable refuse a bomb's tap; the pour's
// lock and the moves do not.
TEST_P(BombTap, FollowsItsOwnRules) {
  const TapCase& c = GetParam();
  GameManager& m = StartBoard({{"CrossBomb", 0, 0}, {"NormalTile", 3, 3}});
  m.ForceState(c.state);
  m.InteractionsState = c.lock;
  m.SetRemainingMoves(c.moves);
  if (c.disabled) At<BombTile>(0, 0)->ForceDisableBomb();
  host.PressAt({0, 0});
  EXPECT_EQ(Rockets(), c.goesOff ? 4u : 0u);
  EXPECT_EQ(m.RemainingMoves(), c.moves) << "a bomb spends no move";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BombTap,
    ::testing::Values(
        TapCase{"Playing", Enums::GameState::Playing, Enums::InteractionState::Unlocked, 5, false, true},
        TapCase{"Won", Enums::GameState::Won, Enums::InteractionState::Unlocked, 5, false, false},
        TapCase{"Failed", Enums::GameState::Failed, Enums::InteractionState::Unlocked, 5, false, false},
        TapCase{"DuringAPour", Enums::GameState::Playing, Enums::InteractionState::Locked, 5, false, true},
        TapCase{"NoMovesLeft", Enums::GameState::Playing, Enums::InteractionState::Unlocked, 0, false, true},
        TapCase{"ForcedDisabled", Enums::GameState::Playing, Enums::InteractionState::Unlocked, 5, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BombTiles, TapDuringARealPourSetsItOff) {
  GameManager& m = StartBoard({{"NormalTile", -3, 0}, {"NormalTile", -3, 1}, {"CrossBomb", 2, 2}});
  // Two neighbours of one colour, both partly filled, so that pressing one starts a pour into the
  // other.
  for (NormalTile* t : Board().NormalTiles()) {
    t->InitializeData(assets.colors[0].get(), &m);
    t->SetFillPercentage(0.3f);
  }
  host.PressAt({-3, 0});
  // Without a pour under way the second press would prove nothing, so the test stops here if the
  // lock is not set.
  ASSERT_EQ(m.InteractionsState, Enums::InteractionState::Locked);
  host.PressAt({2, 2});
  EXPECT_EQ(Rockets(), 4u);
}

// Goals a bomb completes win once its rockets have flown, with no bottle
// tapped after it and no move spent; also with no moves left, where bottles take no tap.
class BombGoal : public BombFixture, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(BombGoal, AnExplosionCompletingTheLastGoalWinsOnceItHasPlayedOut) {
  GameManager& m =
      StartBoard({{"NormalTile", -1, 0}, {"StraightBomb", 0, 0}, {"NormalTile", 1, 0}, {"NormalTile", 3, 3}}, 5, 2);
  m.SetRemainingMoves(GetParam());
  host.PressAt({0, 0});  // the first straight bomb of a fresh install is horizontal
  host.Frames(1);
  EXPECT_EQ(m.State, Enums::GameState::Playing) << "its rockets are still on their way";
  LetRocketsFly();
  EXPECT_EQ(m.State, Enums::GameState::Won);
  EXPECT_EQ(m.RemainingMoves(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(MovesLeft, BombGoal, ::testing::Values(5u, 0u));

// With the moves spent and the offer of more on the screen, a bomb is still a
// way to go on: a press on the board sets it off, bottles stay refused and the
// offer's buttons still answer.
TEST_F(BombTiles, BombsGoOffWhileTheOutOfMovesOfferIsShown) {
  assets.config.BuyExtraMovesPrice = 150;
  assets.config.BuyExtraMovesAmount = 5;
  GameData::SetTotalPlayerCurrency(150);
  const char* rows[] = {"aab", "bTb", "bab"};
  std::vector<Cell> cells;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      cells.push_back({rows[row][col] == 'T' ? "TNTBomb" : "NormalTile", col - 1.0f, 1.0f - row});
    }
  }
  GameManager& m = StartBoard(cells, 1, 30);
  for (const Cell& c : cells) {
    if (auto* bottle = At<NormalTile>(c.x, c.y)) {
      bottle->InitializeData(assets.colors[rows[int(1 - c.y)][int(c.x + 1)] == 'a' ? 0 : 1].get(), &m);
      bottle->SetFillPercentage(0.3f);
    }
  }
  host.PressAt({-1, 1});
  host.Seconds(4);  // the pour, the pop, the decision
  ASSERT_NE(m.failScreenInstance(), nullptr);
  ASSERT_EQ(m.RemainingMoves(), 0u);

  int bottleTaps = 0;
  auto taps = NormalTile::OnClicked.Subscribe([&](NormalTile*) { ++bottleTaps; });
  host.PressAt({1, 1});
  EXPECT_EQ(bottleTaps, 0) << "no moves, no pour";
  host.PressAt({0, 0});
  EXPECT_EQ(ExplodedOf(BombClass::TNT), 1);

  engine::Button* buy = nullptr;
  for (auto* b : m.failScreenInstance()->GetComponentsInChildren<engine::Button>()) {
    if (b->object().name == "Buy") buy = b;
  }
  ASSERT_NE(buy, nullptr);
  const engine::Vec2 at = buy->GetComponent<engine::RectTransform>()->screenRect().center();
  host.engine().input().QueuePointerDown(at);
  host.engine().input().QueuePointerUp(at);
  host.Frames(2);
  EXPECT_EQ(m.RemainingMoves(), 5u);
  EXPECT_EQ(GameData::TotalPlayerCurrency(), 0);
  EXPECT_EQ(m.failScreenInstance(), nullptr);
}

// The cross at (3, 3) is outside the TNT's square, so it is still whole when the scene is
// replaced.
TEST_F(BombTiles, ExplodedIsRaisedByPlayNotByUnloading) {
  GameManager& m = StartBoard({{"TNTBomb", 0, 0}, {"CrossBomb", 3, 3}});
  host.PressAt({0, 0});
  EXPECT_EQ(exploded.size(), 1u);
  EXPECT_EQ(m.InteractionsCounter->BombsExplodedAmount(), 1);
  EXPECT_EQ(m.InteractionsCounter->UselessClicksAmount(), 0) << "a bomb tap is a useful press";
  host.engine().LoadSceneNow("Elsewhere");
  host.Frames(1);
  EXPECT_EQ(exploded.size(), 1u) << "the cross went with the scene";
}

}  // namespace
}  // namespace pourfall::testing
