/*
 * Drives an Animator through a small state graph and checks which state it is in and how far
 * through that state it has got. Most tests share one bottle: they set a trigger or a bool, let
 * the host run frames or seconds, then read the state name and normalized time. Parameter changes
 * take effect when a frame runs, while Play and a controller swap show at once. The later tests
 * build their own hosts to check how misspelt names are reported and what an Animator does with
 * nothing to play. A frame lasts 1/60 s, and the expected times are worked out from that.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/testing/TestHost.h"

namespace engine {
namespace {

using testing::TestHost;

// A bottle's states, as a template would write them.
std::shared_ptr<const AnimatorController> BottleController() {
  // The first state added is the default, so a new Animator starts in Idle. Land and Collect have
  // neither Loop nor Next, so they hold at their end until a transition or Play moves them on.
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Idle", 1.0f).Loop();
  c->AddState("Squash", 0.2f).Next("Idle");
  c->AddState("Falling", 0.5f).Loop();
  c->AddState("Land", 0.3f);
  c->AddState("Collect", 0.35f);
  c->AddTransition("Idle", "Squash").OnTrigger("Squash");
  // Leads to Falling from whatever state is current while the bool is true. The way out of Falling
  // below tests the same bool for false, so the two can't hold together.
  c->AddTransitionFromAny("Falling").When("falling");
  c->AddTransition("Falling", "Land").When("falling", false);
  // Needs both the trigger and the end of Land's 0.3 s. A trigger set earlier stays pending until
  // then.
  c->AddTransition("Land", "Idle").OnTrigger("Settle").AfterEnd();
  c->AddTransitionFromAny("Collect").OnTrigger("Collect");
  return c;
}

// Members are initialised in the order they are declared: the host has to exist before it can
// create the bottle, and the bottle before it can take the Animator. Keep that order.
class AnimatorStateTest : public ::testing::Test {
 protected:
  TestHost host;
  Object* bottle = host.Create("bottle");
  Animator* animator = bottle->AddComponent<Animator>(BottleController());
};

TEST_F(AnimatorStateTest, StartsInTheDefaultState) {
  EXPECT_EQ(animator->currentStateName(), "Idle") << "before its first frame too";
  host.Frames(1);
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_GT(animator->normalizedTime(), 0);
}

TEST_F(AnimatorStateTest, TriggerIsConsumedByTheTransitionItTakes) {
  host.Frames(1);
  animator->SetTrigger("Squash");
  host.Frames(1);
  EXPECT_TRUE(animator->IsInState("Squash"));

  // Longer than Squash's 0.2 s, so the state runs out and moves on by itself.
  host.Seconds(0.25);
  EXPECT_TRUE(animator->IsInState("Idle")) << "Squash hands on to its next state when it ends";
  host.Seconds(0.5);
  EXPECT_TRUE(animator->IsInState("Idle")) << "the trigger was used up, so Idle does not squash again";
}

TEST_F(AnimatorStateTest, TriggerWithoutAWayOutWaitsUntilOneOpens) {
  animator->SetTrigger("Squash");
  host.Frames(1);
  ASSERT_TRUE(animator->IsInState("Squash"));
  animator->SetTrigger("Squash");  // only Idle leads to Squash
  // Six frames are 0.1 s, still within Squash's 0.2 s, so the second trigger has nowhere to go
  // yet.
  host.Frames(6);
  EXPECT_TRUE(animator->IsInState("Squash"));
  // The first Squash ends within this step and the waiting trigger starts a second one. About 0.37
  // s have passed since the first began, so the second is still short of its own 0.2 s.
  host.Seconds(0.25);
  EXPECT_TRUE(animator->IsInState("Squash")) << "back in Idle, the waiting trigger is taken";

  host.Seconds(0.25);
  ASSERT_TRUE(animator->IsInState("Idle"));
  animator->SetTrigger("Squash");
  animator->ResetTrigger("Squash");
  host.Frames(2);
  EXPECT_TRUE(animator->IsInState("Idle")) << "a reset trigger is gone";
}

TEST_F(AnimatorStateTest, BoolConditionsHoldWithoutRestartingTheState) {
  animator->SetBool("falling", true);
  EXPECT_TRUE(animator->GetBool("falling"));
  host.Frames(1);
  ASSERT_TRUE(animator->IsInState("Falling"));
  // Ten more frames bring Falling to at least 10/60 s of its 0.5 s, a normalized time of 0.33 or
  // more. Restarting on each frame would keep it near 0.03.
  host.Frames(10);
  EXPECT_TRUE(animator->IsInState("Falling"));
  EXPECT_GT(animator->normalizedTime(), 0.3f) << "a condition that stays true must not restart the state each frame";

  animator->SetBool("falling", false);
  host.Frames(1);
  EXPECT_TRUE(animator->IsInState("Land"));
  EXPECT_FALSE(animator->GetBool("falling"));
}

TEST_F(AnimatorStateTest, ExitTimeKeepsATriggerWaitingUntilTheStateEnds) {
  animator->Play("Land");
  animator->SetTrigger("Settle");
  // 0.2 s is short of Land's 0.3 s. The next step brings the total to 0.35 s, past the end, and
  // the trigger is taken.
  host.Seconds(0.2);
  EXPECT_TRUE(animator->IsInState("Land"));
  host.Seconds(0.15);
  EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorStateTest, PlayJumpsAtOnceToTimeZero) {
  host.Seconds(0.5);
  animator->Play("Land");
  EXPECT_TRUE(animator->IsInState("Land"));
  EXPECT_EQ(animator->normalizedTime(), 0);
  // Half of Land's 0.3 s, counted from Play and not from the 0.5 s spent in Idle before it.
  host.Seconds(0.15);
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 0.01f);
  host.Seconds(1);
  EXPECT_TRUE(animator->IsInState("Land")) << "a state without a next one holds at its end";
  EXPECT_EQ(animator->normalizedTime(), 1);

  animator->Play("Land");
  EXPECT_EQ(animator->normalizedTime(), 0) << "playing the current state restarts it";
}

TEST_F(AnimatorStateTest, LoopingStateWrapsAround) {
  // One full 1 s loop and a quarter of the next, so normalized time reads 0.25 and not 1.25.
  host.Seconds(1.25);
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_NEAR(animator->normalizedTime(), 0.25f, 0.01f);
}

TEST_F(AnimatorStateTest, DisabledAnimatorStandsStillAndKeepsItsTrigger) {
  host.Seconds(0.5);
  float before = animator->normalizedTime();
  animator->SetEnabled(false);
  animator->SetTrigger("Collect");
  host.Seconds(1);
  EXPECT_TRUE(animator->IsInState("Idle"));
  // Compared exactly, because a stopped Animator must not advance even by a rounding error.
  EXPECT_EQ(animator->normalizedTime(), before);

  animator->SetEnabled(true);
  host.Frames(1);
  EXPECT_TRUE(animator->IsInState("Collect"));
}

TEST_F(AnimatorStateTest, InactiveObjectKeepsTheTriggerToo) {
  bottle->SetActive(false);
  animator->SetTrigger("Collect");
  host.Frames(3);
  // The count leaves out an Animator whose object is inactive, yet the trigger set on it must
  // survive until the object is active again.
  EXPECT_EQ(host.engine().animation().animatorCount(), 0u);
  bottle->SetActive(true);
  host.Frames(1);
  EXPECT_TRUE(animator->IsInState("Collect"));
}

// One way of stopping an Animator's clock and starting it again. The name also becomes the suffix
// of the test's name, so it may hold only letters, digits and underscores.
struct Freeze {
  const char* name;
  std::function<void(TestHost&, Animator&, bool frozen)> apply;
};
// GoogleTest finds this by argument type, so it has to stay in the namespace of Freeze.
void PrintTo(const Freeze& f, std::ostream* os) { *os << f.name; }

// Uses WithParamInterface because the fixture already derives from Test; TestWithParam would bring
// in a second Test base.
class FreezeTest : public AnimatorStateTest, public ::testing::WithParamInterface<Freeze> {};

TEST_P(FreezeTest, NothingMovesWhileFrozen) {
  host.Seconds(0.5);
  float before = animator->normalizedTime();
  GetParam().apply(host, *animator, true);
  // Set while frozen, so that a transition is due the whole time and time standing still is what
  // holds it back.
  animator->SetTrigger("Collect");
  host.Seconds(1);
  EXPECT_TRUE(animator->IsInState("Idle")) << "no transition either";
  EXPECT_EQ(animator->normalizedTime(), before);

  GetParam().apply(host, *animator, false);
  host.Frames(1);
  EXPECT_TRUE(animator->IsInState("Collect"));
}

INSTANTIATE_TEST_SUITE_P(
    Animator, FreezeTest,
    ::testing::Values(Freeze{"TimeScaleZero",
                             [](TestHost& h, Animator&, bool frozen) { h.time().SetTimeScale(frozen ? 0 : 1); }},
                      Freeze{"SpeedZero", [](TestHost&, Animator& a, bool frozen) { a.speed = frozen ? 0 : 1; }}),
    [](const ::testing::TestParamInfo<Freeze>& info) { return info.param.name; });

TEST_F(AnimatorStateTest, SpeedMultipliesTime) {
  animator->speed = 2;
  animator->Play("Land");
  host.Seconds(0.1);
  EXPECT_NEAR(animator->normalizedTime(), 2 / 3.0f, 0.01f) << "0.2 s into a 0.3 s state";
}

TEST_F(AnimatorStateTest, ReplacedControllerStartsItsDefaultState) {
  host.Seconds(0.5);
  auto other = std::make_shared<AnimatorController>();
  other->AddState("Spin", 1.0f).Loop();
  other->AddState("Stop", 1.0f);
  other->SetDefaultState("Stop");
  animator->controller = other;
  // Read before any frame runs: the swap alone must drop Idle. Stop was added second, so this also
  // shows SetDefaultState overriding the order of adding.
  EXPECT_EQ(animator->currentStateName(), "Stop");
  host.Frames(1);
  EXPECT_TRUE(animator->IsInState("Stop"));
  // One frame of a 1 s state. The 0.5 s spent in the old controller must not carry over.
  EXPECT_NEAR(animator->normalizedTime(), 1 / 60.0f, 1e-4f);
}

TEST(AnimatorNamesTest, UnknownNamesAreIgnoredAndWarnOncePerController) {
  TestHost host;
  auto controller = BottleController();
  auto* a = host.Create("a")->AddComponent<Animator>(controller);
  auto* b = host.Create("b")->AddComponent<Animator>(controller);
  host.Frames(1);

  // The second visit to a shows that repeats on one Animator stay quiet, and b shows that the
  // record is shared through the controller. Twelve calls with unknown names lead to four
  // warnings.
  for (Animator* animator : {a, b, a}) {
    animator->SetTrigger("Colect");
    animator->SetBool("faling", true);
    animator->Play("Colect");
    EXPECT_FALSE(animator->IsInState("Idel"));
  }
  host.Frames(1);
  EXPECT_TRUE(a->IsInState("Idle")) << "unknown names change nothing";
  EXPECT_FALSE(a->GetBool("faling"));

  const auto& log = host.log();
  EXPECT_EQ(log.Count(LogLevel::Warning), 4) << "Colect as a trigger and as a state, faling, Idel";
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "trigger \"Colect\""));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "state \"Colect\""));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "bool \"faling\""));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "state \"Idel\""));

  // The same states, but a new controller object, so its record of reported names starts empty.
  auto* c = host.Create("c")->AddComponent<Animator>(BottleController());
  c->SetTrigger("Colect");
  EXPECT_EQ(log.Count(LogLevel::Warning), 5) << "another controller reports its own typos";
}

TEST(AnimatorNamesTest, AuthoredTyposWarnOnceWhenFirstPlayed) {
  TestHost host;
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Idle", 1.0f).Next("Idel");
  controller->AddTransitionFromAny("Colect").OnTrigger("Collect");
  host.Create("a")->AddComponent<Animator>(controller)->SetTrigger("Collect");
  host.Create("b")->AddComponent<Animator>(controller);
  // Runs past Idle's 1 s so that its misspelt next state is reached as well as the misspelt
  // transition target. The trigger name itself is known from the transition, so it adds no
  // warning.
  host.Seconds(2);
  EXPECT_EQ(host.log().Count(LogLevel::Warning), 2);
  EXPECT_TRUE(host.log().Contains(LogLevel::Warning, "state \"Idel\""));
  EXPECT_TRUE(host.log().Contains(LogLevel::Warning, "state \"Colect\""));
}

// Covers two kinds of nothing: no controller at all, and a controller without states. Both must
// accept calls and frames and report an empty state name.
TEST(AnimatorNamesTest, MissingControllerOrStatesPlayNothing) {
  TestHost host;
  auto* bare = host.Create("bare")->AddComponent<Animator>();
  auto* empty = host.Create("empty")->AddComponent<Animator>(std::make_shared<AnimatorController>());
  bare->SetTrigger("Collect");
  bare->Play("Idle");
  empty->Play("Idle");
  host.Frames(2);
  EXPECT_EQ(bare->currentStateName(), "");
  EXPECT_EQ(empty->currentStateName(), "");
  EXPECT_EQ(empty->normalizedTime(), 0);
}

}  // namespace
}  // namespace engine
