/*
 * Sets helicopter bombs off on small boards and checks which tile one flies to, what it hits on
 * take-off and landing, and what it drops. A test lays out its cells with StartBoard, triggers the
 * bomb by a press or by calling TakeDamage, then lets host time run. Results are read from the
 * tiles left on the board, the shared event log and the fixture's record of explosions. Where a
 * test loops over seeds, the seed is set before the board starts and printed on failure, so a bad
 * draw can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "BombFixture.h"
#include "bombs/HelicopterBomb.h"
#include "bombs/StraightBombTile.h"
#include "effects/LiquidTrail.h"
#include "engine/animation/Animator.h"

namespace pourfall::testing {
namespace {

using Helicopter = BombFixture;

// A full board of bottles from -half to half in x and y, with other tiles in some cells.
std::vector<Cell> BottlesAround(std::vector<Cell> others, int half = 3) {
  // The given cells come first and keep their place; a bottle goes in wherever none of them
  // stands. With half = 3 the square has 49 cells, so three given cells inside it leave 46
  // bottles.
  std::vector<Cell> cells = others;
  for (int y = half; y >= -half; --y) {
    for (int x = -half; x <= half; ++x) {
      bool taken = std::any_of(others.begin(), others.end(), [&](const Cell& c) { return c.x == x && c.y == y; });
      if (!taken) cells.push_back({"NormalTile", static_cast<float>(x), static_cast<float>(y)});
    }
  }
  return cells;
}

int Count(const std::string& event) { return static_cast<int>(std::count(Events().begin(), Events().end(), event)); }

TEST_F(Helicopter, PrefersAFarBoxOverManyBottles) {
  for (uint64_t seed : {1, 2, 3, 4, 5, 6}) {
    host.engine().random().Seed(seed);
    // The log outlives a round of this loop. Left uncleared, the hit of the first seed could be
    // counted again under the second; the explosion list is emptied below for the same reason.
    Events().clear();
    StartBoard(BottlesAround({{"HelicopterBomb", -3, -3}, {"Box", 3, 3}, {"Box", 2, 3}}));
    // Taken before the press as the baseline. The helicopter sits in the corner, so its cross has
    // two cells on the board, (-2, -3) and (-3, -2): 46 bottles must become 44, with no bottle
    // lost to the landing.
    size_t bottles = Board().NormalTiles().size();
    host.PressAt({-3, -3});
    host.Seconds(1);
    EXPECT_EQ(Count("Box hit"), 1) << seed;
    EXPECT_EQ(Board().NormalTiles().size(), bottles - 2) << seed << ": only the two cross neighbours";
    EXPECT_EQ(ExplodedOf(BombClass::Helicopter), 1);
    exploded.clear();
  }
}

TEST_F(Helicopter, FliesToOneOfThreeBottlesAndHitsIt) {
  for (uint64_t seed : {1, 2, 3, 4}) {
    host.engine().random().Seed(seed);
    // None of the bottles touches the helicopter, so the take-off hits nothing and the one bottle
    // missing at the end must be the one it flew to.
    StartBoard({{"HelicopterBomb", 0, 0}, {"NormalTile", 2, 0}, {"NormalTile", -2, 2}, {"NormalTile", 0, -3}});
    engine::Ref<HelicopterBomb> heli = At<HelicopterBomb>(0, 0);
    host.PressAt({0, 0});
    ASSERT_TRUE(heli && heli->Target()) << seed;
    // Target and end point are saved now because the helicopter will be gone after landing and can
    // no longer be asked.
    engine::Ref<PlayerTile> target = heli->Target();
    engine::Vec3 end = target->transform().position();
    EXPECT_TRUE(target->IsMarkedForCollection) << "other bombs leave it alone while it is flown to";
    EXPECT_EQ(heli->SlotAttachedTo(), nullptr) << "it left its slot";
    EXPECT_FALSE(heli->Collider2D->enabled());
    EXPECT_EQ(heli->flightAnimator->currentStateName(), "FlyCurve");
    EXPECT_EQ(host.engine().FindObjectsOfType<LiquidTrail>().size(), 1u) << "its flight path is drawn";
    // Half the flight should cover about half the straight distance. For the bottle at (2, 0) the
    // accepted range is 0.6 to 1.4, wide enough for a curved path and uneven speed.
    host.Seconds(heli->flyDuration / 2);
    ASSERT_TRUE(heli);
    float travelled = engine::BoardDistance(heli->transform().position(), {0, 0, 0});
    EXPECT_GT(travelled, 0.3f * engine::BoardDistance(end, {0, 0, 0}));
    EXPECT_LT(travelled, 0.7f * engine::BoardDistance(end, {0, 0, 0}));
    // This brings the total to one and a half flight times, which leaves room for the landing to
    // finish.
    host.Seconds(heli->flyDuration);
    EXPECT_FALSE(heli);
    EXPECT_FALSE(target) << seed;
    EXPECT_EQ(Board().NormalTiles().size(), 2u) << seed;
  }
}

class HelicopterTarget : public BombFixture, public ::testing::WithParamInterface<const char*> {};

// Bottles, or obstacles, at nine distances from the helicopter: it draws
// among the five farthest, at x = 0 to 4, never a nearer one, and not
// always the same one.
TEST_P(HelicopterTarget, IsDrawnAmongTheFiveFarthest) {
  const char* kind = GetParam();
  std::set<float> drawn;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    host.engine().random().Seed(seed);
    // From (-4, 0) the two tiles at y = 2 are 2 and about 2.24 away, and the row runs from 2 at x
    // = -2 to 8 at x = 4. The five farthest are therefore 4 to 8 away, and x = -1, at 3, just
    // misses.
    std::vector<Cell> cells = {{"HelicopterBomb", -4, 0}, {kind, -4, 2}, {kind, -3, 2}};
    for (int x = -2; x <= 4; ++x) cells.push_back({kind, static_cast<float>(x), 0});
    StartBoard(cells);
    auto* heli = At<HelicopterBomb>(-4, 0);
    // The target is chosen inside this call, so it can be read without running a frame.
    heli->TakeDamage();
    ASSERT_NE(heli->Target(), nullptr) << seed;
    engine::Vec3 at = heli->Target()->transform().position();
    EXPECT_EQ(at.y, 0) << seed;
    EXPECT_GE(at.x, 0) << seed << ": a nearer one";
    drawn.insert(at.x);
  }
  EXPECT_GE(drawn.size(), 3u) << "drawn, not always the same";
}

INSTANTIATE_TEST_SUITE_P(Candidates, HelicopterTarget, ::testing::Values("NormalTile", "Box"),
                         [](const auto& info) { return std::string(info.param) == "Box" ? "Obstacles" : "Bottles"; });

TEST_F(Helicopter, ThreeFromOneMergeTakeOffTogetherForThreeDifferentBottles) {
  StartBoard(BottlesAround({{"HelicopterBomb", 0, 0}, {"HelicopterBomb", 1, 0}}));
  host.PressAt({0, 0});
  std::vector<engine::Ref<HelicopterBomb>> flying;
  // The search stops at the first frame in which a helicopter has a target. If they took off one
  // after another, fewer than three would be found here.
  for (int frame = 0; frame < 30 && flying.empty(); ++frame) {
    host.Frames(1);
    for (HelicopterBomb* h : host.engine().FindObjectsOfType<HelicopterBomb>()) {
      if (h->Target()) flying.emplace_back(h);
    }
  }
  ASSERT_EQ(flying.size(), 3u) << "all three in the same frame";
  // The set counts distinct targets by address, while the Refs in hit tell later whether those
  // bottles were destroyed.
  std::set<PlayerTile*> targets;
  std::vector<engine::Ref<PlayerTile>> hit;
  for (auto& h : flying) {
    targets.insert(h->Target());
    hit.emplace_back(h->Target());
    EXPECT_NE(dynamic_cast<NormalTile*>(h->Target()), nullptr);
  }
  EXPECT_EQ(targets.size(), 3u);
  host.Seconds(1);
  for (auto& t : hit) EXPECT_FALSE(t);
  EXPECT_EQ(ExplodedOf(BombClass::Helicopter), 5) << "the two merged and the three made";
}

TEST_F(Helicopter, SetsOffAHelicopterBesideItInTheSameCall) {
  StartBoard(BottlesAround({{"HelicopterBomb", 0, 0}, {"HelicopterBomb", 0, 1}}));
  auto* second = At<HelicopterBomb>(0, 1);
  At<HelicopterBomb>(0, 0)->TakeDamage();
  EXPECT_TRUE(second->IsTriggered());
  EXPECT_NE(second->Target(), nullptr) << "it took off too";
}

TEST_F(Helicopter, ASpentHelicopterOnlyMerges) {
  HelicopterBomb* heli = nullptr;
  StartBoard({{"HelicopterBomb", 0, 0}});
  heli = At<HelicopterBomb>(0, 0);
  heli->TakeDamage();  // nothing to fly to: spent
  ASSERT_TRUE(heli->IsTriggered());
  EXPECT_EQ(heli->Target(), nullptr);
  host.PressAt({0, 0});
  host.Seconds(1);
  EXPECT_EQ(At<HelicopterBomb>(0, 0), heli) << "still in its slot, and a tap does nothing";
  EXPECT_TRUE(heli->GetComponent<engine::Animator>()->IsInState("Spent")) << "it looks spent";
  EXPECT_EQ(ExplodedOf(BombClass::Helicopter), 0);

  // The straight bomb stands on the diagonal, outside the take-off cross, and does not count as
  // something to fly to. The helicopter is thus spent again, but now has a partner to merge with.
  StartBoard({{"HelicopterBomb", 0, 0}, {"StraightBomb", 1, 1}});
  At<HelicopterBomb>(0, 0)->TakeDamage();
  int merges = 0;
  auto s = BombsMerger::OnBombsMergeStarted.Subscribe([&] { ++merges; });
  host.PressAt({0, 0});
  host.Seconds(0.5);
  EXPECT_EQ(merges, 1);
  auto* made = At<HelicopterBomb>(0, 0);
  ASSERT_NE(made, nullptr) << "the merge made a helicopter, spent too with nothing to fly to";
  EXPECT_EQ(made->landBombPrefab, "StraightBomb");
}

struct CarriedCase {
  const char* helicopter;
  BombClass dropped;
  int boxHits;  // the landing's, then the dropped bomb's: a straight bomb's two rockets both start on the box
};

class CarriedBomb : public BombFixture, public ::testing::WithParamInterface<CarriedCase> {};

TEST_P(CarriedBomb, IsDroppedAndSetOffWhereItLands) {
  // The box is preferred to the bottle, as in the first test. The bottle stands two cells above
  // it, in the column a vertical rocket sweeps.
  StartBoard({{GetParam().helicopter, -3, 0}, {"Box", 3, 0}, {"NormalTile", 3, 2}});
  host.PressAt({-3, 0});
  host.Seconds(1);
  ASSERT_EQ(ExplodedOf(GetParam().dropped), 1);
  auto drop =
      std::find_if(exploded.begin(), exploded.end(), [](const Explosion& x) { return x.kind == GetParam().dropped; });
  EXPECT_LT(engine::Distance(drop->at, {3, 0}), 0.01f) << "at the box it flew to";
  host.Seconds(2);
  EXPECT_EQ(Count("Box hit"), GetParam().boxHits);
  EXPECT_EQ(At<NormalTile>(3, 2) != nullptr, GetParam().dropped == BombClass::TNT)
      << "a dropped straight bomb keeps its template's vertical line";
}

// Box hits add up as 1 + 2 for the straight bomb and 1 + 1 for the TNT.
INSTANTIATE_TEST_SUITE_P(Kinds, CarriedBomb,
                         ::testing::Values(CarriedCase{"HelicopterStraightBomb", BombClass::Straight, 3},
                                           CarriedCase{"HelicopterTNTBomb", BombClass::TNT, 2}),
                         [](const auto& info) { return std::string(info.param.helicopter); });

}  // namespace
}  // namespace pourfall::testing
