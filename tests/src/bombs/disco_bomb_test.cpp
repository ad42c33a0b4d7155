#include <gtest/gtest.h>

#include <algorithm>

#include "BombFixture.h"
#include "bombs/DiscoSpecialBomb.h"
#include "bombs/SpecialBombBackground.h"
#include "bombs/StraightBombTile.h"
#include "engine/render/MeshRenderer.h"
#include "level/GameData.h"

namespace pourfall::testing {
namespace {

// Where a made straight bomb sits: a quarter cell below its slot's centre.
constexpr float kMadeBombDrop = 0.25f;

std::vector<StraightBombTile*> Made(TileFormation& board) { return board.TilesOfKind<StraightBombTile>(); }

// The board, once its disco bombs have pulsed for the player to see them.
class Disco : public BombFixture {
 protected:
  void StartAnnounced(const std::vector<Cell>& cells) {
    StartBoard(cells);
    host.Seconds(DiscoSpecialBomb::kAnnounceSeconds);
  }
};

// The disco bomb's whole sequence: the pause, the four shots spread over a second, the last landing.
void LetItShoot(engine::testing::TestHost& host) { host.Seconds(1.5); }

TEST_F(Disco, TurnsFourOfTenBottlesIntoStraightBombsInTheirSlotsThenGoes) {
  std::vector<Cell> cells = {{"DiscoBomb", 0, 3}};
  for (int x = -2; x <= 2; ++x) {
    cells.push_back({"NormalTile", static_cast<float>(x), 0});
    cells.push_back({"NormalTile", static_cast<float>(x), -2});
  }
  int collected = 0;
  auto s = NormalTile::OnCollected.Subscribe([&](NormalTile*) { ++collected; });
  StartAnnounced(cells);
  engine::Ref<DiscoSpecialBomb> disco = At<DiscoSpecialBomb>(0, 3);
  ASSERT_TRUE(disco);
  ASSERT_NE(SpecialBombBackground::Instance, nullptr) << "its backdrop came with it";
  host.Seconds(0.6);
  EXPECT_TRUE(disco) << "still shooting";
  EXPECT_GE(Made(Board()).size(), 1u);
  EXPECT_LT(Made(Board()).size(), 4u);
  LetItShoot(host);
  EXPECT_FALSE(disco) << "gone after the fourth shot";
  EXPECT_EQ(ExplodedOf(BombClass::Disco), 1);
  EXPECT_EQ(SpecialBombBackground::Instance, nullptr) << "the backdrop fades with the last disco bomb";
  std::vector<StraightBombTile*> made = Made(Board());
  ASSERT_EQ(made.size(), 4u);
  EXPECT_EQ(Board().NormalTiles().size(), 6u);
  EXPECT_EQ(collected, 4) << "each bottle shot counts as collected";
  for (StraightBombTile* bomb : made) {
    ASSERT_NE(bomb->SlotAttachedTo(), nullptr);
    engine::Vec3 slot = bomb->SlotAttachedTo()->transform().position();
    EXPECT_LT(engine::Distance(bomb->transform().position().xy(), slot.xy() + engine::Vec2{0, -kMadeBombDrop}), 0.01f);
    EXPECT_TRUE(bomb->KillingOtherBombsDisabled);
  }
}

// A tap while it shoots starts a second round; the first round's end takes
// the disco bomb away before the second's last shots. The bottles those
// shots chose must not stay marked, or rockets, helicopters and drawn
// chains would pass them by for the rest of the level.
TEST_F(Disco, BottlesChosenByShotsThatNeverCameAreFreeAgain) {
  std::vector<Cell> cells = {{"DiscoBomb", 0, 3}};
  for (int x = -3; x <= 3; ++x) {
    for (int y : {0, -1, -2}) cells.push_back({"NormalTile", static_cast<float>(x), static_cast<float>(y)});
  }
  StartAnnounced(cells);
  host.Seconds(0.2);
  host.PressAt({0, 3});
  host.Seconds(2);
  ASSERT_EQ(At<DiscoSpecialBomb>(0, 3), nullptr);
  EXPECT_LT(Made(Board()).size(), 8u) << "the second round was cut short";
  for (NormalTile* bottle : Board().NormalTiles()) EXPECT_FALSE(bottle->IsMarkedForCollection);
}

// The spark objects of the shots on screen.
size_t Shots(engine::Engine& e) {
  size_t n = 0;
  for (engine::MeshRenderer* r : e.FindObjectsOfType<engine::MeshRenderer>()) {
    n += r->object().name == "Core" && r->object().parent() && r->object().parent()->name == "DiscoShot";
  }
  return n;
}

// A disco bomb taken away while a shot flies (by a merge, say) leaves no
// spark hanging in the air.
TEST_F(Disco, AShotInFlightGoesWithItsDiscoBomb) {
  std::vector<Cell> cells = {{"DiscoBomb", 0, 3}};
  for (int x = -3; x <= 3; ++x) cells.push_back({"NormalTile", static_cast<float>(x), 0});
  StartAnnounced(cells);
  for (int frame = 0; frame < 60 && Shots(host.engine()) == 0; ++frame) host.Frames(1);
  ASSERT_EQ(Shots(host.engine()), 1u);
  host.engine().Destroy(&At<DiscoSpecialBomb>(0, 3)->object());
  host.Seconds(2);
  EXPECT_EQ(Shots(host.engine()), 0u);
}

TEST_F(Disco, NeverChoosesAMarkedBottle) {
  std::vector<Cell> cells = {{"DiscoBomb", 0, 3}};
  for (int x = -3; x <= 3; ++x) cells.push_back({"NormalTile", static_cast<float>(x), 0});
  StartAnnounced(cells);
  std::vector<engine::Ref<NormalTile>> marked;
  for (int x : {-3, -1, 1, 3}) {
    NormalTile* bottle = At<NormalTile>(static_cast<float>(x), 0);
    bottle->IsMarkedForCollection = true;  // as a pour marks the bottles it takes
    marked.emplace_back(bottle);
  }
  LetItShoot(host);
  for (auto& bottle : marked) EXPECT_TRUE(bottle);
  EXPECT_EQ(Made(Board()).size(), 3u) << "as many shots as unmarked bottles";
}

// Four bottles in one column, two cells apart, so no two made bombs touch.
std::vector<Cell> ColumnOfFour() {
  return {
      {"DiscoBomb", 3, 3}, {"NormalTile", 0, 3}, {"NormalTile", 0, 1}, {"NormalTile", 0, -1}, {"NormalTile", 0, -3}};
}

TEST_F(Disco, ItsBombsTakeTurnsAndOneSetOffPassesThroughTheOthers) {
  std::vector<engine::Ref<BombTile>> started;  // in the order they start
  auto s = BombTile::OnSpawned.Subscribe([&](BombTile* b) { started.emplace_back(b); });
  StartAnnounced(ColumnOfFour());
  LetItShoot(host);
  std::vector<StraightBombTile*> made = Made(Board());
  ASSERT_EQ(made.size(), 4u);
  std::vector<int> directions;
  for (auto& bomb : started) {
    if (auto* straight = dynamic_cast<StraightBombTile*>(bomb.get())) directions.push_back(straight->Direction());
  }
  EXPECT_EQ(directions, (std::vector<int>{1, -1, 1, -1})) << "they start one after another and take turns";

  auto vertical = std::find_if(made.begin(), made.end(), [](StraightBombTile* b) { return b->isVertical; });
  ASSERT_NE(vertical, made.end());
  host.PressAt((*vertical)->transform().position().xy());
  LetRocketsFly();
  EXPECT_EQ(ExplodedOf(BombClass::Straight), 1) << "its rockets flew through the three others";
  EXPECT_EQ(Made(Board()).size(), 3u);
}

TEST_F(Disco, TwoOfItsBombsSideBySideMergeIntoACross) {
  StartAnnounced({{"DiscoBomb", 3, 3}, {"NormalTile", 0, 0}, {"NormalTile", 1, 0}});
  LetItShoot(host);
  ASSERT_EQ(Made(Board()).size(), 2u);
  host.PressAt({0, -kMadeBombDrop});
  host.Seconds(0.5);
  EXPECT_EQ(ExplodedOf(BombClass::Cross), 1);
}

TEST_F(Disco, TwoShareOneBackdropThatStaysUntilTheLastIsGone) {
  std::vector<Cell> cells = {{"DiscoBomb", -3, 3}, {"DiscoBomb", 3, 3}};
  for (int x = -3; x <= 3; ++x) cells.push_back({"NormalTile", static_cast<float>(x), 0});
  StartAnnounced(cells);
  host.Frames(1);
  EXPECT_EQ(host.engine().FindObjectsOfType<SpecialBombBackground>().size(), 1u);
  // One goes early; the other is still on the board, shooting.
  host.engine().Destroy(&At<DiscoSpecialBomb>(-3, 3)->object());
  host.Frames(1);
  EXPECT_NE(SpecialBombBackground::Instance, nullptr) << "a disco bomb is still around";
  LetItShoot(host);
  EXPECT_EQ(SpecialBombBackground::Instance, nullptr);
}

TEST_F(Disco, PulsesFirstAndWaitsWhileHeldThenGoesOffByItself) {
  StartBoard({{"DiscoBomb", 0, 3}, {"NormalTile", 0, 0}, {"NormalTile", 2, 0}});
  DiscoSpecialBomb* disco = At<DiscoSpecialBomb>(0, 3);
  ASSERT_NE(disco, nullptr);
  engine::Object* reading = host.engine().CreateObject("explanation");
  disco->heldBy = reading;
  host.Seconds(0.6);
  ASSERT_NE(disco->pulsing, nullptr);
  EXPECT_GT(disco->pulsing->transform.localScale().x, 1.01f) << "swelling for the player to see";
  host.Seconds(DiscoSpecialBomb::kAnnounceSeconds + 1.5);
  EXPECT_TRUE(Made(Board()).empty()) << "held: it waits";
  host.engine().Destroy(reading);
  LetItShoot(host);
  EXPECT_EQ(Made(Board()).size(), 2u) << "let go: it goes off with no tap";
}

TEST_F(Disco, WithNoBottleLeftShootsNothingAndStays) {
  StartAnnounced({{"DiscoBomb", 0, 0}, {"Box", 2, 2}});
  LetItShoot(host);
  EXPECT_NE(At<DiscoSpecialBomb>(0, 0), nullptr);
  EXPECT_TRUE(Made(Board()).empty());
  EXPECT_NE(SpecialBombBackground::Instance, nullptr);
}

}  // namespace
}  // namespace pourfall::testing
