#include <gtest/gtest.h>

#include <algorithm>

#include "bombs/MergeTable.h"
#include "bombs/StraightBombTile.h"
#include "BombFixture.h"
#include "engine/core/Log.h"

namespace pourfall::testing {
namespace {

using Merging = BombFixture;
using engine::Vec2;

// Stands in for the helicopter bomb, whose class comes later.
class StandInHelicopter : public BombTile {
 public:
  BombClass Class() const override { return BombClass::Helicopter; }
  int TilesInReach(const TileFormation&) const override { return 0; }
  void TakeDamage() override { engine().Destroy(&object()); }
};

bool Near(Vec2 a, Vec2 b) { return engine::Distance(a, b) < 0.01f; }

// A 5 x 5 board of bottles centred on the origin, with bombs replacing some.
std::vector<Cell> Bottles(std::vector<Cell> bombs, int half = 2) {
  std::vector<Cell> cells;
  for (int y = half; y >= -half; --y) {
    for (int x = -half; x <= half; ++x) {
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
  Vec2 partner;
};

class MergePartner : public BombFixture, public ::testing::WithParamInterface<PartnerCase> {};

TEST_P(MergePartner, IsTheNearestBombWithinReach) {
  std::vector<Cell> bombs = GetParam().others;
  bombs.push_back({"TNTBomb", 0, 0});
  StartBoard(Bottles(bombs));
  BombTile* tapped = At<BombTile>(0, 0);
  BombTile* partner = BombsMerger::Instance->FindPartner(tapped);
  ASSERT_EQ(partner != nullptr, GetParam().merges);
  if (partner) {
    EXPECT_TRUE(Near(partner->transform().position().xy(), GetParam().partner));
  }
  host.PressAt({0, 0});
  host.Seconds(0.5);
  EXPECT_EQ(ExplodedOf(BombClass::Cross), GetParam().merges ? 1 : 0);
}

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
  EXPECT_EQ(started, 1);
  EXPECT_EQ(Rockets(), 0u) << "the tapped bomb does not go off by itself";
  host.Seconds(0.5);
  EXPECT_EQ(finished, 1);
  ASSERT_EQ(ExplodedOf(BombClass::Cross), 1);
  EXPECT_TRUE(Near(exploded.back().at, {0, 0}));
  EXPECT_EQ(ExplodedOf(BombClass::Straight), 2) << "both merged bombs count as gone";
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
  ASSERT_EQ(crosses.size(), 2u);
  EXPECT_TRUE(Near(crosses[0], {-1, 1})) << "the lower-right diagonal first";
  EXPECT_TRUE(Near(crosses[1], {-2, 2})) << "then the centre";
}

TEST_F(Merging, TwoTNTsMakeACrossAndATNTWithinReach) {
  for (uint64_t seed : {1, 2, 3, 4, 5}) {
    host.engine().random().Seed(seed);
    exploded.clear();
    StartBoard(Bottles({{"TNTBomb", 0, 0}, {"TNTBomb", 0, 1}}, 4));
    host.PressAt({0, 0});
    host.Seconds(0.5);
    ASSERT_EQ(ExplodedOf(BombClass::Cross), 1) << seed;
    ASSERT_EQ(ExplodedOf(BombClass::TNT), 3) << seed << ": the two merged and the result";
    EXPECT_TRUE(Near(exploded[2].at, {0, 0})) << seed << ": the cross at the centre";
    EXPECT_LT(engine::Distance(exploded[3].at, {0, 0}), BombsMerger::kRandomReach) << seed;
  }
}

TEST_F(Merging, ResultsDamageTheTileInTheirSlotBeforeReplacingIt) {
  StartBoard(Bottles({{"StraightBomb", 0, 0}, {"TNTBomb", 1, 0}, {"Box", 1, -1}}));
  host.PressAt({0, 0});
  host.Seconds(0.5);
  std::vector<std::string> box;
  for (const std::string& e : Events()) {
    if (e.rfind("Box", 0) == 0) box.push_back(e);
  }
  EXPECT_EQ(box, (std::vector<std::string>{"Box hit", "Box gone"}));
  EXPECT_EQ(ExplodedOf(BombClass::Cross), 3);
}

TEST_F(Merging, APartnerGoneBeforeTheMergeTakesTheOtherWithIt) {
  StartBoard(Bottles({{"StraightBomb", 0, 0}}));
  engine::Ref<BombTile> bomb = At<BombTile>(0, 0);
  BombsMerger::Instance->StartRoutine(BombsMerger::Instance->Co_MergeTwoBombs(bomb, nullptr));
  host.Frames(1);
  EXPECT_FALSE(bomb);
  EXPECT_EQ(Rockets(), 0u);
}

TEST_F(Merging, AHelicopterPairBeforeHelicoptersExistMakesACrossAndSaysSo) {
  engine::Templates::Register({"Helicopter", [](engine::Object& root) {
                                 root.AddComponent<engine::BoxCollider2D>();
                                 root.AddComponent<StandInHelicopter>();
                               }});
  StartBoard(Bottles({{"StraightBomb", 0, 0}, {"Helicopter", 1, 0}}));
  host.PressAt({0, 0});
  host.Seconds(0.5);
  EXPECT_EQ(ExplodedOf(BombClass::Cross), 1);
  EXPECT_TRUE(host.log().Contains(engine::LogLevel::Warning, "HelicopterStraightBombPrefab"));
}

struct Row {
  BombClass a, b;
  std::vector<MergeStep> steps;
};

TEST(MergeTable, EveryRowInEitherOrder) {
  using C = BombClass;
  using P = ResultPlace;
  using R = BombRole;
  const std::vector<MergeStep> crossAndTNT = {{R::Cross, P::Centre}, {R::TNT, P::RandomNearby}};
  const std::vector<Row> rows = {
      {C::Helicopter, C::Helicopter, {{R::Helicopter, P::Centre}, {R::Helicopter, P::Centre}, {R::Helicopter, P::Centre}}},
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
