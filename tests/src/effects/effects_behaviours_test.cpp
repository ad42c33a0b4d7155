/*
 * Steps small gameplay effects through simulated frames and checks what they do to an object's
 * transform, its lifetime or the things it spawns. The tests build objects on a TestHost, which
 * supplies the engine and advances time, and they bracket a delay with one check before the
 * deadline and one after. Removal happens in a later frame, so objects expected to vanish are held
 * by Ref and tested as a bool. Where playing an effect shows nothing else, it gets a 100 second
 * self-removal and destroyRequested() is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "effects/AnimatorFunctions.h"
#include "effects/CustomMouseDown.h"
#include "effects/DestroySelfAfter.h"
#include "effects/DontRotate.h"
#include "effects/LoseEffect.h"
#include "effects/OnCollisionWith.h"
#include "effects/PositionFollower.h"
#include "effects/Rotate.h"
#include "effects/SpawnOnDestroy.h"
#include "effects/TileCollectEffect.h"
#include "effects/UIScaleWave.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestHost.h"
#include "level/GameManager.h"

namespace pourfall {
namespace {

using engine::Object;
using engine::Ref;
using engine::Vec3;
using engine::testing::TestHost;

// The trail starts one unit below the drop, so its offset of {0, -1, 0} takes it to {3, 4, 0} when
// the drop jumps to {3, 5, 0}. After the loss is noticed, the 0.5 second delay is bracketed: still
// there 0.4 seconds later, gone by 0.6.
TEST(PositionFollowerTest, FollowsThenStaysAndGoesOnceTheTargetIsGone) {
  TestHost host;
  Object* drop = host.Create("drop");
  drop->transform.SetPosition({1, 2, 0});
  Ref<Object> trail = host.Create("trail");
  trail->transform.SetPosition({1, 1, 0});
  auto* follower = trail->AddComponent<PositionFollower>();
  follower->Follow(drop->transform, 0.5f);

  drop->transform.SetPosition({3, 5, 0});
  host.Frames(1);
  EXPECT_EQ(trail->transform.position(), (Vec3{3, 4, 0})) << "keeps the offset it started with";

  host.engine().Destroy(drop);
  host.Frames(2);  // gone at the end of the first, noticed in the second
  EXPECT_TRUE(follower->removalBegun());
  EXPECT_EQ(trail->transform.position(), (Vec3{3, 4, 0})) << "stops where it was";
  host.Seconds(0.4);
  EXPECT_TRUE(trail);
  host.Seconds(0.2);
  EXPECT_FALSE(trail);
}

TEST(PositionFollowerTest, WithoutATargetItRemovesItselfAfterItsDelay) {
  TestHost host;
  Ref<Object> lonely = host.Create("lonely");
  lonely->AddComponent<PositionFollower>();  // never told to follow: delay 0
  host.Frames(2);
  EXPECT_FALSE(lonely);
}

// The wave replaces the authored scale of 2 while it runs and does not multiply it: the extremes
// are 0.95 and 1.05, not 1.9 and 2.1. Disabling it puts the 2 back at once, with no frame in
// between.
TEST(UIScaleWaveTest, PulsesAroundOneInRealTimeAndRestoresTheAuthoredScale) {
  TestHost host;
  Object* badge = host.Create("badge");
  badge->transform.SetLocalScale(2);
  auto* wave = badge->AddComponent<UIScaleWave>();
  host.time().SetTimeScale(0);  // paused: it keeps pulsing
  float lo = 10, hi = -10;
  for (int i = 0; i < 120; ++i) {
    host.Frames(1);
    float s = badge->transform.localScale().x;
    EXPECT_EQ(badge->transform.localScale(), (Vec3{s, s, s}));
    lo = std::min(lo, s);
    hi = std::max(hi, s);
  }
  EXPECT_NEAR(lo, 0.95f, 0.002f);
  EXPECT_NEAR(hi, 1.05f, 0.002f);
  wave->SetEnabled(false);
  EXPECT_EQ(badge->transform.localScale(), (Vec3{2, 2, 2}));
}

// The wheel covers 90 x 2 x 0.5 = 90 degrees. Its parent's turn alone would carry the rider from
// 10 to 100, so staying at 10 means countering that turn.
TEST(SimpleBehavioursTest, RotateSpinsAndDontRotateHoldsAChildUpright) {
  TestHost host;
  Object* wheel = host.Create("wheel");
  auto* spin = wheel->AddComponent<Rotate>();
  spin->eulerAngles = {0, 0, 90};
  spin->speed = 2;
  Object* rider = host.Create("rider", wheel);
  rider->transform.SetLocalRotation(10);
  rider->AddComponent<DontRotate>();
  host.Seconds(0.5);
  EXPECT_NEAR(wheel->transform.rotation(), 90, 0.5f);  // 180 degrees per second
  EXPECT_NEAR(rider->transform.rotation(), 10, 1e-3f);
}

TEST(SimpleBehavioursTest, DestroySelfAfterAndAnimatorFunctionsRemoveTheirObject) {
  TestHost host;
  Ref<Object> timed = host.Create("timed");
  timed->AddComponent<DestroySelfAfter>()->seconds = 0.5f;
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddState("Pop", 0.2f).Event(0.2f, std::string(AnimatorFunctions::kSelfDestroyEvent));
  controller->SetDefaultState("Pop");
  Ref<Object> animated = host.Create("animated");
  animated->AddComponent<engine::Animator>(controller);
  animated->AddComponent<AnimatorFunctions>();
  host.Seconds(0.3);
  EXPECT_FALSE(animated) << "its animation's event removed it";
  EXPECT_TRUE(timed);
  host.Seconds(0.3);
  EXPECT_FALSE(timed);
}

TEST(CustomMouseDownTest, APressRunsTheAuthoredCallsThenTheNotification) {
  TestHost host;
  Object* cam = host.Create("camera");
  cam->transform.SetPosition({0, 0, -10});
  cam->AddComponent<engine::Camera>()->orthographicSize = 6;
  Object* button = host.Create("button");
  button->AddComponent<engine::BoxCollider2D>();
  auto* press = button->AddComponent<CustomMouseDown>();
  std::vector<std::string> heard;
  press->OnMouseDownEvent.push_back([&] { heard.push_back("authored"); });
  auto sub = press->OnMouseDownAction.Subscribe([&] { heard.push_back("notified"); });
  host.PressAt({3, 3});  // beside it
  EXPECT_TRUE(heard.empty());
  host.PressAt({0.2f, 0.2f});
  EXPECT_EQ(heard, (std::vector<std::string>{"authored", "notified"}));
}

// Spawns count themselves; the template lives for the suite's tests.
int spawned = 0;

// Starts each test with a crate in a freshly loaded scene, because SpawnOnDestroy behaves
// differently soon after a load.
class SpawnOnDestroyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    spawned = 0;
    engine::Templates::Register({"Sparks", [](Object&) { ++spawned; }});
    // The builder runs again when the scene is reloaded and points crate at the new object, which
    // the unload test relies on.
    host.engine().RegisterScene("Level", [this](engine::Engine& e) {
      Object* o = e.CreateObject("crate");
      o->transform.SetPosition({1, 2, 0});
      auto* s = o->AddComponent<SpawnOnDestroy>();
      s->listOfPrefabs = {{"Sparks", {0, 1, 0}, 0}, {"NoSuchTemplate", {}, 0}};
      crate = o;
    });
    host.engine().LoadSceneNow("Level");
  }
  void TearDown() override { engine::Templates::Clear(); }

  Ref<Object> crate;
  TestHost host;
};

// Brackets the quiet period together with the next test: destroyed 0.4 seconds after the load the
// crate spawns nothing, at 0.6 seconds it does.
TEST_F(SpawnOnDestroyTest, QuietJustAfterALoad) {
  host.Seconds(0.4);
  host.engine().Destroy(crate.get());
  host.Frames(1);
  EXPECT_FALSE(crate);
  EXPECT_EQ(spawned, 0);
}

TEST_F(SpawnOnDestroyTest, SpawnsAtItsOffsetWhenDestroyedInPlay) {
  host.Seconds(0.6);
  host.engine().Destroy(crate.get());
  host.Frames(1);
  EXPECT_EQ(spawned, 1) << "the entry without a template is skipped";
  bool found = false;
  // The crate's {1, 2, 0} plus the entry's offset {0, 1, 0} gives {1, 3, 0}, and the spawn has to
  // be a root object.
  for (Object* o : host.engine().AllObjects()) {
    if (o->name == "Sparks") found = o->transform.position() == Vec3{1, 3, 0} && !o->parent();
  }
  EXPECT_TRUE(found);
}

TEST_F(SpawnOnDestroyTest, QuietWhileItsSceneUnloads) {
  // Waits past the quiet period, so that the silence comes from the unload itself and not from a
  // recent load.
  host.Seconds(0.6);
  host.engine().LoadScene("Level");
  host.Frames(1);
  EXPECT_EQ(spawned, 0);
  ASSERT_TRUE(crate) << "the reloaded scene has a fresh crate";
  crate->GetComponent<SpawnOnDestroy>()->SetEnabled(false);
  EXPECT_EQ(spawned, 0) << "and the new scene is just loaded";
}

// Both states loop, so leaving Idle is down to the trigger alone. The transition is taken in the
// frame after Play().
TEST(TileCollectEffectTest, PlaysItsAnimationAndRemovesItselfAfterItsDelay) {
  TestHost host;
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddState("Idle", 1).Loop();
  controller->AddState("Burst", 1).Loop();
  controller->AddTransitionFromAny("Burst").OnTrigger("Go");
  controller->SetDefaultState("Idle");
  Ref<Object> effect = host.Create("effect");
  auto* animator = effect->AddComponent<engine::Animator>(controller);
  auto* play = effect->AddComponent<TileCollectEffect>();
  play->animate = true;
  play->animator = animator;
  play->animatorTriggerName = "Go";
  play->spawn = true;  // no GameManager in this scene: nothing to spawn through, no failure
  play->toSpawn = {{"Sparks", {}, 0}};
  play->selfDestroyDelay = true;
  play->delay = 0.5f;
  host.Frames(1);
  play->Play();
  host.Frames(1);
  EXPECT_TRUE(animator->IsInState("Burst"));
  host.Seconds(0.4);
  EXPECT_TRUE(effect);
  host.Seconds(0.2);
  EXPECT_FALSE(effect);
}

// The two objects differ just in whether LoseEffect is enabled. No frame runs before the event is
// raised, so LoseEffect has to be listening without one.
TEST(LoseEffectTest, PlaysOnALostGameOnlyWhileEnabled) {
  TestHost host;
  Object* muted = host.Create("muted");
  Object* live = host.Create("live");
  for (Object* o : {muted, live}) {
    auto* effect = o->AddComponent<TileCollectEffect>();
    effect->selfDestroyDelay = true;  // playing shows as the removal it asks for
    effect->delay = 100;
    o->AddComponent<LoseEffect>();
  }
  muted->GetComponent<LoseEffect>()->SetEnabled(false);
  GameManager::OnGameLost.Raise();
  EXPECT_TRUE(live->destroyRequested());
  EXPECT_FALSE(muted->destroyRequested());
}

// A null partner accepts any collision, the floor accepts the landing, and the wall, which the box
// does not touch, rules the landing out.
TEST(OnCollisionWithTest, OnlyCollisionsWithItsPartnerCountWhenOneIsSet) {
  TestHost host;
  auto body = [&](const char* name, Vec3 at, bool moving) {
    Object* o = host.Create(name);
    o->transform.SetPosition(at);
    o->AddComponent<engine::BoxCollider2D>();
    if (moving) o->AddComponent<engine::Rigidbody2D>();
    return o;
  };
  // Centred at -0.5 and 1 tall, the floor has its top at y = 0, below the box that starts at 0.7.
  Object* floor = body("floor", {0, -0.5f, 0}, false);
  floor->GetComponent<engine::BoxCollider2D>()->SetSize({20, 1});
  Object* wall = body("wall", {5, 3, 0}, false);
  struct Case {
    Object* with;
    int plays;
  };
  for (Case c : {Case{nullptr, 1}, Case{floor, 1}, Case{wall, 0}}) {
    Object* box = body("box", {0, 0.7f, 0}, true);
    auto* effect = box->AddComponent<TileCollectEffect>();
    // Playing shows as the removal it asks for.
    effect->selfDestroyDelay = true;
    effect->delay = 100;
    auto* hit = box->AddComponent<OnCollisionWith>();
    hit->with = c.with;
    EXPECT_EQ(hit->doThis.get(), effect) << "defaults to the effect beside it";
    host.Frames(60);  // lands on the floor
    EXPECT_EQ(box->destroyRequested() ? 1 : 0, c.plays) << (c.with ? c.with->name : "any");
    // An effect that played has merely scheduled the removal 100 seconds ahead, so the box is
    // destroyed here and the frame clears it away before the next case.
    host.engine().Destroy(box);
    host.Frames(1);
  }
}

}  // namespace
}  // namespace pourfall
