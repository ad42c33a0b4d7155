/*
 * Checks what becomes of two bombs that merge, from the bare table up to a played tap. MergeSteps
 * gives roles and places for a pair of bomb classes, GetMergeResult turns them into templates and
 * slots on a real board, and a press followed by frames sets the results off. The board tests read
 * the fixture's log of explosions, where the two merged bombs come before the results and the
 * results keep the table's order. Tests that start several boards in a loop and read that log
 * clear it for each one, because their indexes and counts start from the first explosion of that
 * board.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "BombFixture.h"
#include "bombs/MergeTable.h"
#include "bombs/StraightBombTile.h"
#include "tiles/MultiLevelTile.h"
#include "tiles/ObstacleTemplates.h"

namespace pourfall::testing {
namespace {

using Merging = BombFixture;
using engine::Vec2;

// Positions are floats, so they are compared with a small tolerance; cells lie a whole unit apart,
// so 0.01 cannot confuse two neighbours.
bool Near(Vec2 a, Vec2 b) { return engine::Distance(a, b) < 0.01f; }

// A 5 x 5 board of bottles centred on the origin, with bombs replacing some.
std::vector<Cell> Bottles(std::vector<Cell> bombs, int half = 2) {
  // Cells run from the top row down and left to right within a row, and this is the board order
  // that settles ties between equally near slots.
  std::vector<Cell> cells;
  for (int y = half; y >= -half; --y) {
    for (int x = -half; x <= half; ++x) {
      // The match is exact, so a bomb with a fractional coordinate or one beyond `half` is
      // silently left out. If two entries share a cell, the first one wins.
      auto bomb = std::find_if(bombs.begin(), bombs.end(), [&](const Cell& c) { return c.x == x && c.y == y; });
      cells.push_back(bomb != bombs.end() ? *bomb : Cell{"NormalTile", static_cast<float>(x), static_cast<float>(y)});
    }
  }
  return cells;
}

struct PartnerCase {
  const char* name;
  std::vector<Cell> others;
  bool merges;
  // Read only when `merges` is true; otherwise it stays at the default and means nothing.
  Vec2 partner;
};

class MergePartner : public BombFixture, public ::testing::WithParamInterface<PartnerCase> {};

TEST_P(MergePartner, IsTheNearestBombWithinReach) {
  std::vector<Cell> bombs = GetParam().others;
  bombs.push_back({"TNTBomb", 0, 0});
  StartBoard(Bottles(bombs));
  BombTile* tapped = At<BombTile>(0, 0);
  // Asked before the press, while both bombs are still there, so the choice of partner is checked
  // apart from the merge it leads to.
  BombTile* partner = BombsMerger::Instance->FindPartner(tapped);
  ASSERT_EQ(partner != nullptr, GetParam().merges);
  if (partner) {
    EXPECT_TRUE(Near(partner->transform().position().xy(), GetParam().partner));
  }
  host.PressAt({0, 0});
  host.Seconds(0.5);
  // Every bomb in these cases is a TNT, so a cross can only come from a merge: one shows that the
  // tap merged, none that the TNT was left without a partner.
  EXPECT_EQ(ExplodedOf(BombClass::Cross), GetParam().merges ? 1 : 0);
}

// A diagonal neighbour is 1.41 away and merges, while one 2 away does not. In the last case the
// diagonal bomb comes first both in the list and in board order, so only its greater distance
// makes it lose to the one at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergePartner,
    ::testing::Values(PartnerCase{"Diagonal", {{"TNTBomb", 1, 1}}, true, {1, 1}},
                      PartnerCase{"TwoCellsAway", {{"TNTBomb", 2, 0}}, false, {}},
                      PartnerCase{"OrthogonalBeforeDiagonal", {{"TNTBomb", -1, 1}, {"TNTBomb", 0, -1}}, true, {0, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Merging, TwoStraightBombsMakeOneCrossAtTheTappedSlot) {
  int started = 0, finished = 0;
  auto s1 = BombsMerger::OnBombsMergeStarted.Subscribe([&] { ++started; });
  auto s2 = BombsMerger::OnBombsMergeFinished.Subscribe([&] { ++finished; });
  GameManager& m = StartBoard(Bottles({{"StraightBomb", 0, 0}, {"StraightBomb", 1, 0}}));
  host.PressAt({0, 0});
  // Checked before any further time is played: the merge has to begin with the press itself, in
  // place of the tapped bomb's own explosion.
  EXPECT_EQ(started, 1);
  EXPECT_EQ(Rockets(), 0u) << "the tapped bomb does not go off by itself";
  host.Seconds(0.5);
  EXPECT_EQ(finished, 1);
  ASSERT_EQ(ExplodedOf(BombClass::Cross), 1);
  EXPECT_TRUE(Near(exploded.back().at, {0, 0}));
  EXPECT_EQ(ExplodedOf(BombClass::Straight), 2) << "both merged bombs count as gone";
  // The tap that merges costs no move.
  EXPECT_EQ(m.RemainingMoves(), 5u);
}

TEST_F(Merging, StraightAndTNTInTheTopLeftCornerMakeTwoCrosses) {
  StartBoard(Bottles({{"StraightBomb", -2, 2}, {"TNTBomb", -1, 2}}));
  host.PressAt({-2, 2});
  host.Seconds(0.5);
  std::vector<Vec2> crosses;
  for (const Explosion& x : exploded) {
    if (x.kind == BombClass::Cross) crosses.push_back(x.at);
  }
  // The table gives three crosses for this pair, but up-left of (-2, 2) would be (-3, 3), where
  // the board has no slot, so that result is dropped and the other two keep their order.
  ASSERT_EQ(crosses.size(), 2u);
  EXPECT_TRUE(Near(crosses[0], {-1, 1})) << "the lower-right diagonal first";
  EXPECT_TRUE(Near(crosses[1], {-2, 2})) << "then the centre";
}

TEST_F(Merging, TwoTNTsMakeACrossAndATNTWithinReach) {
  for (uint64_t seed : {1, 2, 3, 4, 5}) {
    // Seeded before the board is built, so each round can be repeated and the seed printed on
    // failure is enough to reproduce it.
    host.engine().random().Seed(seed);
    exploded.clear();
    StartBoard(Bottles({{"TNTBomb", 0, 0}, {"TNTBomb", 0, 1}}, 4));
    host.PressAt({0, 0});
    host.Seconds(0.5);
    ASSERT_EQ(ExplodedOf(BombClass::Cross), 1) << seed;
    ASSERT_EQ(ExplodedOf(BombClass::TNT), 3) << seed << ": the two merged and the result";
    // Entries 0 and 1 are the merged TNTs, so the results start at index 2: the cross, then the
    // randomly placed TNT.
    EXPECT_TRUE(Near(exploded[2].at, {0, 0})) << seed << ": the cross at the centre";
    EXPECT_LT(engine::Distance(exploded[3].at, {0, 0}), BombsMerger::kRandomReach) << seed;
  }
}

// The TNT of two TNTs is drawn over every slot within reach, filled or not:
// the centre itself and the far ring included, nothing beyond.
TEST_F(Merging, TheTNTOfTwoTNTsIsDrawnOverEverySlotWithinReach) {
  // Half a width of 4 makes a 9 x 9 board, so no slot within reach of the centre is cut off by the
  // edge.
  StartBoard(Bottles({{"TNTBomb", 0, 0}, {"TNTBomb", 0, 1}}, 4));
  BombTile* first = At<BombTile>(0, 0);
  BombTile* second = At<BombTile>(0, 1);
  std::set<float> distances;
  for (int draw = 0; draw < 300; ++draw) {
    // The same two bombs are used for every draw, which relies on GetMergeResult working out
    // results without removing the bombs or changing the board.
    std::vector<BombResult> results = BombsMerger::Instance->GetMergeResult(first, second);
    ASSERT_EQ(results.size(), 2u);
    // Whole coordinates give the same float for every slot of a ring, so the set holds one entry
    // per ring. The centre ring has a single slot among the 37 within 3.16, which is why so many
    // draws are made.
    distances.insert(engine::Distance(results[1].Slot->transform().position().xy(), {0, 0}));
  }
  EXPECT_LT(*distances.rbegin(), BombsMerger::kRandomReach);
  EXPECT_EQ(*distances.begin(), 0.0f) << "the centre is drawn too";
  EXPECT_EQ(distances.size(), 8u) << "every ring within reach: 0, 1, 1.41, 2, 2.24, 2.83, 3 and 3.16";
}

// A straight bomb and a TNT whose down-right result falls on a box: the box
// is hit and stays, and that cross takes the nearest slot a result may take,
// the bottle beside it (counted as collected), first in board order among
// those as near. The other two results take their bottles' slots the same way.
TEST_F(Merging, AResultHitsAnObstacleInItsSlotAndTakesTheNearestBottleInstead) {
  // The tapped bomb is at (0, 0), so its down-right result is meant for (1, -1), the box. The
  // bottles at (1, 0), (0, -1), (2, -1) and (1, -2) are all 1 away, and (1, 0) is in the highest
  // row, so it comes first.
  StartBoard(Bottles({{"StraightBomb", 0, 0}, {"TNTBomb", -1, 0}, {"Box", 1, -1}}));
  auto* box = At<StandInTile>(1, -1);
  std::vector<Vec2> collected;
  auto s =
      NormalTile::OnCollected.Subscribe([&](NormalTile* t) { collected.push_back(t->transform().position().xy()); });
  host.PressAt({0, 0});
  // Until the three results have gone off; their rockets have not flown yet.
  for (int frame = 0; frame < 60 && ExplodedOf(BombClass::Cross) < 3; ++frame) host.Frames(1);
  std::vector<Vec2> crosses;
  for (const Explosion& x : exploded) {
    if (x.kind == BombClass::Cross) crosses.push_back(x.at);
  }
  ASSERT_EQ(crosses.size(), 3u);
  EXPECT_TRUE(Near(crosses[0], {-1, 1}));
  EXPECT_TRUE(Near(crosses[1], {1, 0})) << "beside the box, not on it";
  EXPECT_TRUE(Near(crosses[2], {0, 0}));
  // Counted before the rockets are let fly, so that the only hit seen is the one from the result
  // itself.
  EXPECT_EQ(box->hits, 1) << "hit once by the result meant for its slot";
  EXPECT_EQ(At<StandInTile>(1, -1), box) << "and still in it";
  ASSERT_EQ(collected.size(), 2u) << "only the bottles the results replaced";
  EXPECT_TRUE(Near(collected[0], {-1, 1}));
  EXPECT_TRUE(Near(collected[1], {1, 0}));
  LetRocketsFly();
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "Box gone"), 0);
}

// The real goal tiles, in place of the stand-ins.
class MergeBesideAGoal : public BombFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    // The base set-up goes first, so the real templates are registered after whatever the fixture
    // prepares.
    BombFixture::SetUp();
    RegisterObstacleTemplates();
  }
};

// A result aimed at a goal tile's slot leaves the tile on the board: an egg,
// a glass, a camera or a multi-colour tile replaced there would never count,
// and a box would lose all its layers to one hit.
TEST_P(MergeBesideAGoal, LeavesTheGoalTileOnTheBoard) {
  // The tap is at (-1, 1), which puts the goal tile at (0, 0) exactly on the down-right result's
  // slot.
  StartBoard(Bottles({{"StraightBomb", -1, 1}, {"TNTBomb", 0, 1}, {GetParam(), 0, 0}}));
  // A Ref turns empty when its tile is destroyed, so a replaced goal fails the check below instead
  // of leaving a dangling pointer to read.
  engine::Ref<PlayerTile> goal = At(0, 0);
  ASSERT_TRUE(goal);
  host.PressAt({-1, 1});
  // Until the three results have gone off; their rockets have not flown yet.
  for (int frame = 0; frame < 60 && ExplodedOf(BombClass::Cross) < 3; ++frame) host.Frames(1);
  ASSERT_EQ(ExplodedOf(BombClass::Cross), 3);
  ASSERT_TRUE(goal) << GetParam() << " was replaced";
  EXPECT_EQ(At(0, 0), goal.get()) << "still in its slot";
  // Kinds without layers skip this check and only have to stay in their slot.
  if (auto* layered = dynamic_cast<MultiLevelTile*>(goal.get())) {
    EXPECT_EQ(layered->layersLeft(), 2u) << "one layer for the one hit";
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, MergeBesideAGoal, ::testing::Values("Egg", "Glass", "Camera", "MultiColor", "Box"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(Merging, APartnerGoneBeforeTheMergeTakesTheOtherWithIt) {
  StartBoard(Bottles({{"StraightBomb", 0, 0}}));
  engine::Ref<BombTile> bomb = At<BombTile>(0, 0);
  // The routine is started directly with no partner, as if the partner had vanished between the
  // choice and the merge. The remaining bomb must be gone within a frame, without firing.
  BombsMerger::Instance->StartRoutine(BombsMerger::Instance->Co_MergeTwoBombs(bomb, nullptr));
  host.Frames(1);
  EXPECT_FALSE(bomb);
  EXPECT_EQ(Rockets(), 0u);
}

// Every pair of bomb kinds placed side by side, the left one tapped: the
// results the merge makes, their templates and slots, in order. "near" is
// the random slot within reach of the tapped bomb.
struct Made {
  const char* prefab;
  const char* place;  // "centre", "up-left", "down-right" or "near"
};

// `first` stands at the origin and is tapped, `second` stands to its right, and `made` lists the
// results in the order they must come.
struct PairCase {
  const char* first;
  const char* second;
  std::vector<Made> made;
};

TEST_F(Merging, EveryPairOfKindsMakesItsRowOfTheTable) {
  const std::vector<Made> crossAndTNT = {{"CrossBomb", "centre"}, {"TNTBomb", "near"}};
  // A helicopter that already carries a bomb merges as a plain helicopter: a straight bomb with a
  // HelicopterTNTBomb makes a HelicopterStraightBomb, and the old load is lost.
  const std::vector<PairCase> cases = {
      {"HelicopterBomb",
       "HelicopterBomb",
       {{"HelicopterBomb", "centre"}, {"HelicopterBomb", "centre"}, {"HelicopterBomb", "centre"}}},
      {"HelicopterBomb", "StraightBomb", {{"HelicopterStraightBomb", "centre"}}},
      {"StraightBomb", "HelicopterTNTBomb", {{"HelicopterStraightBomb", "centre"}}},
      {"HelicopterBomb", "TNTBomb", {{"HelicopterTNTBomb", "centre"}}},
      {"TNTBomb", "HelicopterStraightBomb", {{"HelicopterTNTBomb", "centre"}}},
      {"StraightBomb", "StraightBomb", {{"CrossBomb", "centre"}}},
      {"StraightBomb", "TNTBomb", {{"CrossBomb", "up-left"}, {"CrossBomb", "down-right"}, {"CrossBomb", "centre"}}},
      {"TNTBomb", "StraightBomb", {{"CrossBomb", "up-left"}, {"CrossBomb", "down-right"}, {"CrossBomb", "centre"}}},
      {"TNTBomb", "TNTBomb", crossAndTNT},
      {"HelicopterBomb", "CrossBomb", crossAndTNT},
      {"CrossBomb", "HelicopterTNTBomb", crossAndTNT},
      {"StraightBomb", "CrossBomb", crossAndTNT},
      {"CrossBomb", "TNTBomb", crossAndTNT},
      {"CrossBomb", "CrossBomb", crossAndTNT},
      {"DiscoBomb", "HelicopterBomb", crossAndTNT},
      {"StraightBomb", "DiscoBomb", crossAndTNT},
      {"DiscoBomb", "TNTBomb", crossAndTNT},
      {"CrossBomb", "DiscoBomb", crossAndTNT},
      {"DiscoBomb", "DiscoBomb", crossAndTNT},
  };
  // Places are offsets from the tapped bomb, not from its partner. "near" has no entry and `at`
  // would throw for it, so it is handled before the lookup.
  const std::map<std::string, Vec2> places = {{"centre", {0, 0}}, {"up-left", {-1, 1}}, {"down-right", {1, -1}}};
  for (const PairCase& c : cases) {
    const std::string name = std::string(c.first) + " + " + c.second;
    exploded.clear();
    StartBoard(Bottles({{c.first, 0, 0}, {c.second, 1, 0}}));
    // The press below works out its own results, and a random slot may differ then, so after it
    // only the number of explosions is compared.
    std::vector<BombResult> results = BombsMerger::Instance->GetMergeResult(At<BombTile>(0, 0), At<BombTile>(1, 0));
    ASSERT_EQ(results.size(), c.made.size()) << name;
    for (size_t i = 0; i < results.size(); ++i) {
      ASSERT_TRUE(results[i].BombPrefab && results[i].Slot) << name << " #" << i;
      EXPECT_EQ(results[i].BombPrefab->name, c.made[i].prefab) << name << " #" << i;
      Vec2 at = results[i].Slot->transform().position().xy();
      if (std::string(c.made[i].place) == "near") {
        EXPECT_LT(engine::Distance(at, {0, 0}), BombsMerger::kRandomReach) << name;
      } else {
        EXPECT_TRUE(Near(at, places.at(c.made[i].place))) << name << " #" << i;
      }
    }
    // The tap makes them and sets every one off.
    host.PressAt({0, 0});
    host.Seconds(1.5);
    // The comparison adds 1 when the result is a loaded helicopter. Helicopter with straight gives
    // 2 + 1 + 1 = 4, straight with TNT gives 2 + 3 + 0 = 5. Checking the first result is enough,
    // since a loaded helicopter is always made alone.
    EXPECT_EQ(static_cast<int>(exploded.size()), 2 + static_cast<int>(c.made.size()) +
                                                     (std::string(c.made[0].prefab) == "HelicopterStraightBomb" ||
                                                      std::string(c.made[0].prefab) == "HelicopterTNTBomb"))
        << name << ": the two merged, the results, and a carried bomb dropped";
  }
}

struct Row {
  BombClass a, b;
  std::vector<MergeStep> steps;
};

// Needs no board, as MergeSteps depends only on the two classes. Swapping them must leave the
// steps and their order unchanged.
TEST(MergeTable, EveryRowInEitherOrder) {
  using C = BombClass;
  using P = ResultPlace;
  using R = BombRole;
  const std::vector<MergeStep> crossAndTNT = {{R::Cross, P::Centre}, {R::TNT, P::RandomNearby}};
  const std::vector<Row> rows = {
      {C::Helicopter,
       C::Helicopter,
       {{R::Helicopter, P::Centre}, {R::Helicopter, P::Centre}, {R::Helicopter, P::Centre}}},
      {C::Helicopter, C::Straight, {{R::HelicopterStraight, P::Centre}}},
      {C::Helicopter, C::TNT, {{R::HelicopterTNT, P::Centre}}},
      {C::Straight, C::Straight, {{R::Cross, P::Centre}}},
      {C::Straight, C::TNT, {{R::Cross, P::UpLeft}, {R::Cross, P::DownRight}, {R::Cross, P::Centre}}},
      {C::TNT, C::TNT, crossAndTNT},
      {C::Cross, C::Straight, crossAndTNT},
      {C::Cross, C::Cross, crossAndTNT},
      {C::Disco, C::TNT, crossAndTNT},
      {C::Helicopter, C::Cross, crossAndTNT},
  };
  auto same = [](const std::vector<MergeStep>& x, const std::vector<MergeStep>& y) {
    // Given both ends of both ranges, std::equal also fails when the lengths differ, so a missing
    // or extra step is caught.
    return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                      [](const MergeStep& p, const MergeStep& q) { return p.role == q.role && p.place == q.place; });
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_TRUE(same(MergeSteps(rows[i].a, rows[i].b), rows[i].steps)) << "row " << i;
    EXPECT_TRUE(same(MergeSteps(rows[i].b, rows[i].a), rows[i].steps)) << "row " << i << " swapped";
  }
}

}  // namespace
}  // namespace pourfall::testing
