/*
 * Checks the values that an Animator's tracks write to its object and that object's children while
 * a state plays. Each test builds a controller with scale, alpha or position keys, steps the host
 * to a chosen time and compares the result with a value worked out from the keys. Scale and alpha
 * are written as they stand in the keys, while position is an offset from where the target rested.
 * Tracks name their target by a path of child names, and an empty path means the Animator's own
 * object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/testing/TestHost.h"

namespace engine {
namespace {

using testing::TestHost;

void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// Progress expected at a quarter, half and three quarters of the way between two keys.
struct EaseCase {
  const char* name;
  Ease ease;
  float atQuarter, atHalf, atThreeQuarters;  // eased progress, worked out by hand
};
void PrintTo(const EaseCase& e, std::ostream* os) { *os << e.name; }

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, ScaleAndAlphaFollowTheCurve) {
  const EaseCase& e = GetParam();
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Shrink", 1.0f).Scale("", {{0, {1, 1, 1}}, {1, {0, 0, 0}}}, e.ease).Alpha("", {{0, 1}, {1, 0}}, e.ease);
  TestHost host;
  Object* o = host.Create("o");
  o->AddComponent<Animator>(c);

  float progress[] = {e.atQuarter, e.atHalf, e.atThreeQuarters};
  for (float p : progress) {
    // Fifteen frames are 0.25 s, a quarter of the 1 s state. Both tracks run from 1 to 0, so the
    // value expected is one minus the eased progress.
    host.Frames(15);
    ExpectNear(o->transform.localScale(), {1 - p, 1 - p, 1 - p}, e.name);
    EXPECT_NEAR(o->alpha, 1 - p, 1e-3f) << e.name;
  }
  // Brings the total to 75 frames, or 1.25 s, past the end of a state that neither loops nor has a
  // next one.
  host.Frames(30);
  ExpectNear(o->transform.localScale(), {0, 0, 0}, "holds the last key");
  EXPECT_EQ(o->alpha, 0);
}

INSTANTIATE_TEST_SUITE_P(Animator, EaseTest,
                         ::testing::Values(EaseCase{"Linear", Ease::Linear, 0.25f, 0.5f, 0.75f},
                                           EaseCase{"In", Ease::In, 0.0625f, 0.25f, 0.5625f},
                                           EaseCase{"Out", Ease::Out, 0.4375f, 0.75f, 0.9375f},
                                           EaseCase{"InOut", Ease::InOut, 0.125f, 0.5f, 0.875f}),
                         [](const ::testing::TestParamInfo<EaseCase>& info) { return info.param.name; });

TEST(AnimatorTracksTest, KeysAreInterpolatedSegmentBySegmentAndHeldOutsideThem) {
  auto c = std::make_shared<AnimatorController>();
  // Written out of order: the builder sorts them.
  c->AddState("Squash", 0.6f).Scale("", {{0.4f, {1, 1, 1}}, {0.1f, {1, 1, 1}}, {0.2f, {1.2f, 0.8f, 1}}});
  TestHost host;
  Object* o = host.Create("o");
  o->AddComponent<Animator>(c);

  host.Seconds(0.05);
  ExpectNear(o->transform.localScale(), {1, 1, 1}, "before the first key");
  // Now at 0.15 s, midway between the keys at 0.1 and 0.2. The next step reaches 0.3 s, midway
  // between 0.2 and 0.4, and the last one 0.5 s, after the final key but still inside the 0.6 s
  // state.
  host.Seconds(0.1);
  ExpectNear(o->transform.localScale(), {1.1f, 0.9f, 1}, "halfway through the first segment");
  host.Seconds(0.15);
  ExpectNear(o->transform.localScale(), {1.1f, 0.9f, 1}, "halfway back down");
  host.Seconds(0.2);
  ExpectNear(o->transform.localScale(), {1, 1, 1}, "after the last key");
}

// A bottle whose visual child drops in while gameplay moves the bottle itself.
class AnimatorPositionTest : public ::testing::Test {
 protected:
  // The body runs after the member initialisers below, so the objects already exist. The visual is
  // given its rest position of 0.5 before the Animator is added, and the tests measure from it.
  AnimatorPositionTest() {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle", 1.0f).Loop();
    c->AddState("FallIn", 0.5f).Position("container/visual", {{0, {0, 2, 0}}, {0.5f, {0, 0, 0}}}).Next("Idle");
    c->AddTransitionFromAny("FallIn").OnTrigger("FallIn");
    bottle->transform.SetLocalPosition({3, 0, 0});
    visual->transform.SetLocalPosition({0, 0.5f, 0});
    animator = bottle->AddComponent<Animator>(c);
  }

  // Declared from parent to child, since each Create call needs its parent. The names make up the
  // path used by the position track.
  TestHost host;
  Object* bottle = host.Create("bottle");
  Object* container = host.Create("container", bottle);
  Object* visual = host.Create("visual", container);
  Animator* animator = nullptr;
};

TEST_F(AnimatorPositionTest, OffsetsTheTargetFromItsRestPosition) {
  animator->SetTrigger("FallIn");
  host.Frames(1);
  // The offset drops from 2 to 0 in 0.5 s, which is 4 units a second, so one frame takes 4/60 off
  // it.
  EXPECT_NEAR(visual->transform.localPosition().y, 0.5f + 2 - 4 / 60.0f, 1e-3f);

  bottle->transform.SetLocalPosition({3, -1, 0});  // gameplay slides the bottle down a row
  host.Seconds(0.25);
  ExpectNear(bottle->transform.localPosition(), {3, -1, 0}, "the root is the game's to move");
  // The state is now 0.25 s plus one frame old. The offset left is 2 × 0.2333 / 0.5 = 0.933, which
  // puts the visual at about 1.433.
  EXPECT_NEAR(visual->transform.localPosition().y, 0.5f + 2 * (0.5f - 0.25f - 1 / 60.0f) / 0.5f, 1e-3f);

  host.Seconds(0.5);
  ASSERT_TRUE(animator->IsInState("Idle"));
  ExpectNear(visual->transform.localPosition(), {0, 0.5f, 0}, "lands on its rest position");

  animator->SetTrigger("FallIn");
  // Long enough for a second whole fall and the return to Idle.
  host.Seconds(1);
  ExpectNear(visual->transform.localPosition(), {0, 0.5f, 0}, "the rest position is kept, not re-read mid-fall");
}

TEST_F(AnimatorPositionTest, StatesOnlyWriteWhatTheyAnimate) {
  animator->SetTrigger("FallIn");
  host.Seconds(0.25);
  // Written halfway through the fall, whose only track is position. The second that follows covers
  // the rest of FallIn and part of Idle, and neither may touch scale or alpha.
  visual->transform.SetLocalScale(0.5f);
  visual->alpha = 0.3f;
  host.Seconds(1);
  EXPECT_EQ(visual->transform.localScale(), Vec3(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(visual->alpha, 0.3f);
  ExpectNear(bottle->transform.localScale(), {1, 1, 1}, "the bottle has no tracks");
}

TEST_F(AnimatorPositionTest, DestroyedTargetIsLetGoAndAReplacementFound) {
  animator->SetTrigger("FallIn");
  host.Frames(5);
  host.engine().Destroy(visual);
  // FallIn is still playing here, so its track is run with its target gone.
  host.Frames(5);

  Object* replacement = host.Create("visual", container);
  // Differs from the old visual's rest position in both x and y, so a remembered one would show up
  // in the checks below.
  replacement->transform.SetLocalPosition({1, 1, 0});
  animator->Play("FallIn");
  host.Frames(1);
  EXPECT_NEAR(replacement->transform.localPosition().y, 1 + 2 - 4 / 60.0f, 1e-3f) << "with a rest position of its own";
  EXPECT_EQ(replacement->transform.localPosition().x, 1);
}

TEST(AnimatorTracksTest, MissingChildWarnsOnceAndTheOtherTracksStillPlay) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Pop", 1.0f).Alpha("visul", {{0, 1}, {1, 0}}).Scale("", {{0, {1, 1, 1}}, {1, {2, 2, 2}}});
  TestHost host;
  Object* o = host.Create("o");
  Object* visual = host.Create("visual", o);
  o->AddComponent<Animator>(c);
  // A second Animator on the same controller, also without the misspelt child, must not add
  // another warning.
  host.Create("o2")->AddComponent<Animator>(c);
  host.Seconds(0.5);

  EXPECT_EQ(host.log().Count(LogLevel::Warning), 1);
  EXPECT_TRUE(host.log().Contains(LogLevel::Warning, "child \"visul\""));
  EXPECT_EQ(visual->alpha, 1);
  // Half of the 1 s state, so the scale is midway from 1 to 2 although the alpha track beside it
  // found no target.
  EXPECT_NEAR(o->transform.localScale().x, 1.5f, 1e-3f);
}

}  // namespace
}  // namespace engine
