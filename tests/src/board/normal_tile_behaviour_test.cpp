/*
 * Exercises a single bottle inside a real level: which taps it accepts, how its fill is shown and
 * announced, how it drops in, and how it is collected or damaged. SetUp builds the assets in code,
 * loads a scene with a controller, and then subscribes to the click and collect events, whose
 * tiles are gathered in two vectors. Most tests set the middle bottle's fill directly, press at
 * the origin and compare those vectors before and after. Time moves only when a test steps the
 * host, and a press itself takes one frame, which the interval tests count in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestAssets.h"
#include "app/Scenes.h"
#include "board/FormationSlot.h"
#include "board/NormalTile.h"
#include "board/TileFormation.h"
#include "effects/DropletBurst.h"
#include "effects/Liquid.h"
#include "effects/LiquidBubble.h"
#include "effects/LiquidTrail.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/testing/TestHost.h"
#include "level/GameManager.h"
#include "level/assets/Assets.h"

namespace pourfall {
namespace {

using engine::testing::TestHost;

// A level scene from code-made assets: a camera, a controller and a row of
// three bottles at x = -1, 0, 1, each of its own colour. No collection
// handler: the tests count the taps that get through.
class BottleTest : public ::testing::Test {
 protected:
  // The order matters: templates are registered before the scene load that builds tiles from them
  // by name, and the level is complete before the controller receives the assets.
  void SetUp() override {
    RegisterTemplates();
    assets.config.TilesFallSpeed = 0.1f;
    assets.config.RefillDisabled = true;
    assets.prefabs.NormalTilePrefab = "NormalTile";
    assets.prefabs.FormationSlotPrefab = "FormationSlot";
    assets.prefabs.LiquidBubblePrefab = "LiquidBubble";
    for (const char* id : {"red", "green", "blue"}) {
      TileData& color = fixtures::AddColor(assets, id);
      color.DestroyedParticlesPrefab = "DestroyedParticles";
      color.TrailPrefab = "LiquidTrail";
      color.LiquidColor = engine::Color::FromHex(0xCC79A7);
    }
    auto level = std::make_unique<LevelData>();
    level->id = "001";
    level->Moves = 5;
    level->FormationPrefab.columns = 3;
    level->FormationPrefab.rows = 1;
    // Position x uses colour x + 1, so -1, 0 and 1 take colours 0, 1 and 2. With three different
    // colours no bottle has a partner.
    for (int x = -1; x <= 1; ++x) {
      level->FormationPrefab.tiles.push_back(
          fixtures::Bottle(static_cast<float>(x), 0, assets.colors[static_cast<size_t>(x + 1)].get()));
    }
    assets.allLevels.push_back(std::move(level));
    // Taken from allLevels because the local pointer is empty after the move. initialLevels only
    // points at the level; allLevels owns it.
    assets.levels.initialLevels = {assets.allLevels[0].get()};

    host.engine().RegisterScene("TestLevel", [this](engine::Engine& e) {
      engine::Object* camera = e.CreateObject("camera");
      camera->transform.SetPosition({0, 0, -10});
      camera->AddComponent<engine::Camera>()->orthographicSize = 3;
      auto* m = e.CreateObject("GameManager")->AddComponent<GameManager>();
      m->UseAssets(assets);
      m->formationPoint = e.CreateObject("point");
    });
    host.engine().LoadSceneNow("TestLevel");
    host.Frames(1);
    clicks = NormalTile::OnClicked.Subscribe([this](NormalTile* t) { clicked.push_back(t); });
    collected = NormalTile::OnCollected.Subscribe([this](NormalTile* t) { collectedTiles.push_back(t); });
  }

  GameManager& Manager() { return *GameManager::Instance; }
  NormalTile* Middle() {
    for (NormalTile* t : Manager().Formation->NormalTiles()) {
      // Exact comparison works because the bottles are placed on whole numbers. Once the middle
      // bottle is collected this returns null, so tests that collect it keep their own pointer.
      if (t->transform().position().x == 0) return t;
    }
    return nullptr;
  }
  // True when a press on the middle bottle got through.
  bool TapMiddle() {
    size_t before = clicked.size();
    host.PressAt({0, 0});
    // Exactly one more click is required; a press announced twice would also count as a failure.
    return clicked.size() == before + 1;
  }

  // Members are destroyed in reverse order: the subscriptions go before the vectors their
  // callbacks write to, and the host with its tiles goes before the assets those tiles point into.
  Assets assets;
  TestHost host;
  std::vector<NormalTile*> clicked;
  std::vector<NormalTile*> collectedTiles;
  engine::Subscription clicks, collected;
};

TEST_F(BottleTest, TapIsAcceptedOnlyBetweenEmptyAndFull) {
  struct Case {
    float fill;
    bool accepted;
  };
  // The lower bound is inclusive and the upper one exclusive: 0.01 passes and 0.005 doesn't,
  // 0.9599 passes and 0.96 doesn't.
  for (Case c : {Case{0.005f, false}, Case{0.01f, true}, Case{0.5f, true}, Case{0.9599f, true}, Case{0.96f, false},
                 Case{1.5f, false}}) {
    Middle()->SetFillPercentage(c.fill);
    EXPECT_EQ(TapMiddle(), c.accepted) << "fill " << c.fill;
    host.Seconds(0.5);  // clear of the tap interval
  }
  ASSERT_FALSE(clicked.empty());
  EXPECT_EQ(clicked.back(), Middle()) << "the tapped bottle is the one announced";
}

TEST_F(BottleTest, TapsOnOneBottleNeedAFifthOfASecondBetweenThem) {
  Middle()->SetFillPercentage(0.5f);
  ASSERT_TRUE(TapMiddle());
  host.Frames(8);  // the next press lands 9 frames = 0.15 s later
  EXPECT_FALSE(TapMiddle());
  // Two frames plus the press's own make 12 since the accepted tap, but only 3 since the refused
  // one, so this passes only if the refusal left the interval alone.
  host.Frames(2);  // 12 frames = 0.2 s after the accepted one
  EXPECT_TRUE(TapMiddle()) << "the refused tap does not restart the interval";
  host.PressAt({1, 0});
  EXPECT_EQ(clicked.size(), 3u) << "another bottle keeps its own interval";
}

// Near 300 s a single-precision time moves in steps of about 0.00003 s, so a difference of exactly
// 0.2 s could come out short and refuse the twelfth frame.
TEST_F(BottleTest, AFifthOfASecondIsMeasuredExactlyLateInTheLevel) {
  Middle()->SetFillPercentage(0.5f);
  for (double at : {7.3, 41.7, 123.45, 201.1, 299.9}) {
    // The times must ascend, as the step is the difference from now. They also lie far enough
    // apart that the previous round's taps no longer block.
    host.Frames(1, at - host.time().timeExact());  // one long frame to get there
    ASSERT_TRUE(TapMiddle()) << at;
    host.Frames(11);
    EXPECT_TRUE(TapMiddle()) << "12 frames = 0.2 s after the accepted tap at " << at << " s";
  }
}

TEST_F(BottleTest, TapIsRefusedWhileTheControllerSaysNo) {
  Middle()->SetFillPercentage(0.5f);
  struct Case {
    const char* why;
    Enums::GameState state;
    Enums::InteractionState interactions;
    uint32_t moves;
  };
  // Each case spoils one condition and keeps the other two in order, so a refusal can be put down
  // to that condition alone.
  for (Case c : {Case{"locked", Enums::GameState::Playing, Enums::InteractionState::Locked, 5},
                 Case{"won", Enums::GameState::Won, Enums::InteractionState::Unlocked, 5},
                 Case{"failed", Enums::GameState::Failed, Enums::InteractionState::Unlocked, 5},
                 Case{"no moves", Enums::GameState::Playing, Enums::InteractionState::Unlocked, 0}}) {
    Manager().State = c.state;
    Manager().InteractionsState = c.interactions;
    Manager().SetRemainingMoves(c.moves);
    EXPECT_FALSE(TapMiddle()) << c.why;
  }
  Manager().State = Enums::GameState::Playing;
  Manager().InteractionsState = Enums::InteractionState::Unlocked;
  // One is the smallest number of moves that still allows a tap. No wait is needed here, since the
  // refused presses started no interval.
  Manager().SetRemainingMoves(1);
  EXPECT_TRUE(TapMiddle());
}

TEST_F(BottleTest, EveryWriteAtOrAboveFullAnnouncesAFullBottle) {
  int full = 0;
  auto sub = NormalTile::OnBecameFull.Subscribe([&](NormalTile*) { ++full; });
  NormalTile* t = Middle();
  t->SetFillPercentage(0.95f);
  EXPECT_EQ(full, 0);
  t->SetFillPercentage(0.96f);
  t->SetFillPercentage(0.96f);
  t->SetFillPercentage(2.5f);
  EXPECT_EQ(full, 3) << "on every write, not only on the crossing";

  // A bottle without a controller (a goal icon) never announces it.
  engine::Object* icon = host.engine().Instantiate(*engine::Templates::Find("NormalTile"), {5, 5, 0});
  icon->GetComponent<NormalTile>()->SetFillPercentage(1);
  EXPECT_EQ(full, 3);
}

TEST_F(BottleTest, StackTextShowsTheRoundedFillFromTwoBottlesOn) {
  NormalTile* t = Middle();
  struct Case {
    float fill;
    const char* text;
  };
  // 1.9 would round to 2 yet shows nothing, so the limit applies to the raw fill. 2.5 gives 3, so
  // halves round up and not to even. The closing 0.5 checks that an old text is cleared.
  for (Case c :
       {Case{1.9f, ""}, Case{2.4f, "2"}, Case{2.5f, "3"}, Case{2.6f, "3"}, Case{12.49f, "12"}, Case{0.5f, ""}}) {
    t->SetFillPercentage(c.fill);
    host.Frames(1);
    EXPECT_EQ(t->StackText(), c.text) << "fill " << c.fill;
  }
}

TEST_F(BottleTest, DisplayedLevelApproachesTheFillButNeverPassesOneBottle) {
  NormalTile* t = Middle();
  t->SetFillPercentage(2.4f);
  Liquid* liquid = t->liquid();
  ASSERT_NE(liquid, nullptr);
  float before = liquid->fillAmount();
  host.Frames(1);
  // One frame covers LiquidFillSpeed x dt of the remaining way to min(fill, 1).
  float step = assets.config.LiquidFillSpeed * static_cast<float>(TestHost::kStep);
  // The target is 1 although the fill is 2.4. Each frame covers a share of what remains, so the
  // level closes in ever more slowly, which is why the later checks allow a small gap.
  EXPECT_NEAR(liquid->fillAmount(), before + (1 - before) * step, 1e-5f);
  host.Seconds(2);
  EXPECT_NEAR(liquid->fillAmount(), 1, 1e-4f);
  EXPECT_LE(liquid->fillAmount(), 1);

  t->SetFillPercentage(0.3f);
  host.Seconds(2);
  EXPECT_NEAR(liquid->fillAmount(), 0.3f, 0.002f);
}

TEST_F(BottleTest, RefilledBottleCannotBeTappedUntilItsDropInEnds) {
  NormalTile* t = Middle();
  // Half full and otherwise tappable, so the refusals below come from the drop-in alone.
  t->SetFillPercentage(0.5f);
  t->FallIn(0.1f);
  EXPECT_FALSE(t->Collider2D->enabled()) << "the collider goes off at once";
  EXPECT_EQ(t->transform().localScale(), (engine::Vec3{0, 0, 0}));
  EXPECT_FALSE(TapMiddle());

  host.Seconds(0.1);
  EXPECT_EQ(t->transform().localScale(), (engine::Vec3{1, 1, 1})) << "shown after the delay";
  EXPECT_TRUE(t->Animator->IsInState("FallIn"));
  EXPECT_FALSE(TapMiddle()) << "still dropping in";

  // The drop-in lasts TilesFallSpeed, 0.1 s here, counted after the delay; only then does the
  // collider return.
  host.Seconds(assets.config.TilesFallSpeed);
  EXPECT_TRUE(t->Collider2D->enabled());
  EXPECT_TRUE(TapMiddle());
}

TEST_F(BottleTest, PhysicsSwitchCoversEveryBodyJointAndColliderOfTheBottle) {
  NormalTile* t = Middle();
  t->EnablePhysics(false);
  auto bodies = t->object().GetComponentsInChildren<engine::Rigidbody2D>(true);
  auto colliders = t->object().GetComponentsInChildren<engine::Collider2D>(true);
  auto joints = t->object().GetComponentsInChildren<engine::SpringJoint2D>(true);
  // The minimum sizes keep the loops below from passing on empty lists.
  ASSERT_GE(bodies.size(), 2u) << "the container and its anchor";
  ASSERT_GE(colliders.size(), 2u) << "the bottle's box and the container's sensor";
  ASSERT_EQ(joints.size(), 1u);
  for (auto* b : bodies) EXPECT_EQ(b->bodyType(), engine::BodyType::Kinematic);
  for (auto* c : colliders) EXPECT_FALSE(c->enabled());
  EXPECT_FALSE(joints[0]->enabled());

  // The same pointers are checked again: the switch changes the existing components and doesn't
  // replace them.
  t->EnablePhysics(true);
  for (auto* b : bodies) EXPECT_EQ(b->bodyType(), engine::BodyType::Dynamic);
  for (auto* c : colliders) EXPECT_TRUE(c->enabled());
  EXPECT_TRUE(joints[0]->enabled());
}

TEST_F(BottleTest, TileTallerThanOneCellIsStaticWhateverItsFlag) {
  NormalTile* t = Middle();
  EXPECT_FALSE(t->IsStatic());
  t->isStatic = false;
  // Two cells high, so canFall turns false, and IsStatic follows from that even with the flag
  // cleared.
  t->Collider2D->SetSize({1, 2});
  EXPECT_FALSE(t->canFall());
  EXPECT_TRUE(t->IsStatic());
}

TEST_F(BottleTest, CollectLeavesTheBoardAtOnceAndIsRemovedWhenTheAnimationEnds) {
  NormalTile* t = Middle();
  // The Ref shows when the bottle is gone. After that t is used only as an address to compare,
  // never dereferenced.
  engine::Ref<NormalTile> ref(t);
  t->Collect();
  EXPECT_EQ(t->SlotAttachedTo(), nullptr);
  EXPECT_EQ(Manager().Formation->NormalTiles().size(), 2u) << "off the board while it still plays";
  EXPECT_TRUE(collectedTiles.empty());
  t->Collect();  // a second call must not restart the animation

  host.Frames(2);
  EXPECT_TRUE(ref->Animator->IsInState("Collect"));
  EXPECT_TRUE(collectedTiles.empty());
  host.Seconds(0.3);
  // One entry despite two Collect calls, and it arrives only when the animation ends.
  ASSERT_EQ(collectedTiles.size(), 1u);
  EXPECT_EQ(collectedTiles[0], t);
  EXPECT_FALSE(ref) << "destroyed in the frame the animation ended";

  // The droplets of its colour fly, then remove themselves.
  auto bursts = host.engine().FindObjectsOfType<DropletBurst>();
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_GE(bursts[0]->dropletCount(), 6u);
  EXPECT_LE(bursts[0]->dropletCount(), 10u);
  EXPECT_FLOAT_EQ(bursts[0]->transform().position().z, -0.75f);
  host.Seconds(1);
  EXPECT_TRUE(host.engine().FindObjectsOfType<DropletBurst>().empty());
}

TEST_F(BottleTest, DamageCountsOnceAndNeverOnADisplayCopy) {
  NormalTile* t = Middle();
  // No frame runs between the two calls, so the bottle itself must remember that it has already
  // been damaged.
  t->TakeDamage();
  t->TakeDamage();  // a bomb and the animation's end in one frame
  EXPECT_EQ(collectedTiles.size(), 1u);

  engine::Object* icon = host.engine().Instantiate(*engine::Templates::Find("NormalTile"), {5, 5, 0});
  auto* copy = icon->GetComponent<NormalTile>();
  copy->wasSpawnedForDisplayOnly = true;
  int destroyed = 0;
  // Adds one only for this copy, so the end of another tile can't disturb the count.
  auto sub = PlayerTile::OnDestroyed.Subscribe([&](PlayerTile* p) { destroyed += p == copy; });
  copy->TakeDamage();
  host.Frames(1);
  EXPECT_EQ(collectedTiles.size(), 1u);
  // Damage to a display copy must not even request its removal; the test destroys it by hand to
  // check that this stays silent too.
  EXPECT_FALSE(icon->destroyRequested());
  host.engine().Destroy(icon);
  host.Frames(1);
  EXPECT_EQ(destroyed, 0) << "a display copy's end is not announced";
}

TEST_F(BottleTest, BottleAnnouncesItselfAsATileThenAsABottle) {
  std::vector<std::string> order;
  // Both listeners write to one list, so the order of the two events can be compared, not just
  // their number.
  auto a = PlayerTile::OnSpawned.Subscribe([&](PlayerTile*) { order.push_back("tile"); });
  auto b = NormalTile::OnSpawned.Subscribe([&](NormalTile*) { order.push_back("bottle"); });
  host.engine().Instantiate(*engine::Templates::Find("NormalTile"), {5, 5, 0});
  host.Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"tile", "bottle"}));
}

TEST_F(BottleTest, PouredDropFliesWithATrailOfItsColourAndBothGo) {
  const TileData* colour = assets.colors[0].get();
  // The routine runs up to its first wait inside StartRoutine, so the drop and its trail can be
  // looked up without stepping a frame.
  Manager().StartRoutine(Manager().Co_MoveLiquidDrop(colour, {-1, 0, -0.75f}, {1, 0, -0.75f}));
  auto drops = host.engine().FindObjectsOfType<LiquidBubble>();
  auto trails = host.engine().FindObjectsOfType<LiquidTrail>();
  ASSERT_EQ(drops.size(), 1u);
  ASSERT_EQ(trails.size(), 1u);
  engine::Ref<LiquidBubble> drop(drops[0]);
  engine::Ref<LiquidTrail> trail(trails[0]);
  EXPECT_EQ(trail->GetComponent<engine::LineRenderer>()->startColor, colour->LiquidColor);
  EXPECT_TRUE(trail->following());

  host.Seconds(assets.config.LiquidTravelDuration);
  EXPECT_NEAR(drop->transform().position().x, 1, 0.05f) << "it arrives";
  host.Seconds(0.3);
  EXPECT_FALSE(drop) << "gone after its disappearing animation";
  EXPECT_TRUE(trail);
  // The drop vanished at some point in the preceding 0.3 s, so 1.05 s more is enough for the
  // trail's one second to run out.
  host.Seconds(1.05);
  EXPECT_FALSE(trail) << "removed a second after the drop";
}

}  // namespace
}  // namespace pourfall
