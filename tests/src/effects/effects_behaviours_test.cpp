/*
 * Runs small behaviours in a nearly empty scene and checks how they move, scale or animate their
 * object and when they remove it. Each test attaches the component, lets frames or seconds pass
 * and reads the object again. Removal usually shows as an engine::Ref turning false, so objects
 * expected to vanish are held that way and not by plain pointer. Time checks come in pairs, one
 * shortly before a delay ends and one shortly after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "effects/AnimatorFunctions.h"
#include "effects/DestroySelfAfter.h"
#include "effects/LoseEffect.h"
#include "effects/PositionFollower.h"
#include "effects/TileCollectEffect.h"
#include "effects/UIScaleWave.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/testing/TestHost.h"
#include "level/GameManager.h"

namespace pourfall {
namespace {

using engine::Object;
using engine::Ref;
using engine::Vec3;
using engine::testing::TestHost;

TEST(PositionFollowerTest, FollowsThenStaysAndGoesOnceTheTargetIsGone) {
  TestHost host;
  Object* drop = host.Create("drop");
  drop->transform.SetPosition({1, 2, 0});
  Ref<Object> trail = host.Create("trail");
  trail->transform.SetPosition({1, 1, 0});
  auto* follower = trail->AddComponent<PositionFollower>();
  // The trail starts one unit below the drop, and that offset of (0, -1) is kept: with the drop at
  // (3, 5) the trail belongs at (3, 4). The 0.5 is the delay before removal once the target is
  // gone.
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

TEST(UIScaleWaveTest, PulsesAroundOneInRealTimeAndRestoresTheAuthoredScale) {
  TestHost host;
  Object* badge = host.Create("badge");
  badge->transform.SetLocalScale(2);
  auto* wave = badge->AddComponent<UIScaleWave>();
  host.time().SetTimeScale(0);  // paused: it keeps pulsing
  // Both start far outside the expected range, so the first sample replaces them.
  float lo = 10, hi = -10;
  for (int i = 0; i < 120; ++i) {
    host.Frames(1);
    float s = badge->transform.localScale().x;
    EXPECT_EQ(badge->transform.localScale(), (Vec3{s, s, s}));
    lo = std::min(lo, s);
    hi = std::max(hi, s);
  }
  // The pulse replaces the authored scale while it runs. Multiplying it would give 1.9 to 2.1
  // here, not 0.95 to 1.05.
  EXPECT_NEAR(lo, 0.95f, 0.002f);
  EXPECT_NEAR(hi, 1.05f, 0.002f);
  wave->SetEnabled(false);
  EXPECT_EQ(badge->transform.localScale(), (Vec3{2, 2, 2}));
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
  // At 0.3 s the event at 0.2 s has fired and the 0.5 s timer has not. The second wait takes the
  // total to 0.6 s, past both.
  host.Seconds(0.3);
  EXPECT_FALSE(animated) << "its animation's event removed it";
  EXPECT_TRUE(timed);
  host.Seconds(0.3);
  EXPECT_FALSE(timed);
}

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
  // The trigger is acted on when the animator next updates, so the state is checked a frame later.
  host.Frames(1);
  EXPECT_TRUE(animator->IsInState("Burst"));
  // The removal delay is 0.5 s from Play: the effect must still be there after a little over 0.4 s
  // and be gone after a little over 0.6 s.
  host.Seconds(0.4);
  EXPECT_TRUE(effect);
  host.Seconds(0.2);
  EXPECT_FALSE(effect);
}

TEST(LoseEffectTest, PlaysOnALostGameOnlyWhileEnabled) {
  TestHost host;
  Object* muted = host.Create("muted");
  Object* live = host.Create("live");
  for (Object* o : {muted, live}) {
    auto* effect = o->AddComponent<TileCollectEffect>();
    effect->selfDestroyDelay = true;  // playing shows as the removal it asks for
    // The long delay keeps both objects alive, so the request can be read through plain pointers.
    effect->delay = 100;
    o->AddComponent<LoseEffect>();
  }
  muted->GetComponent<LoseEffect>()->SetEnabled(false);
  // Raised directly, without a manager or a lost game. No frame runs before the checks, so the
  // response has to come within this call.
  GameManager::OnGameLost.Raise();
  EXPECT_TRUE(live->destroyRequested());
  EXPECT_FALSE(muted->destroyRequested());
}

}  // namespace
}  // namespace pourfall
