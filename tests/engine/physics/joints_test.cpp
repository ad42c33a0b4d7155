/*
 * Builds small rigs of bodies joined by a SpringJoint2D, runs frames through a TestHost and checks
 * where the bodies end up. Most tests share a fixture that hangs a moving body from a frozen one
 * at the origin; a test changes that rig, lets simulated time pass and measures the gap. The joint
 * is made while frames run and not when the component is added, so tests run frames before they
 * expect connected() to hold. Two tests build hosts of their own, because they need a fresh world
 * for each case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <box2d/b2_world.h>

#include "engine/physics/Physics2D.h"
#include "engine/testing/TestHost.h"

namespace engine {
namespace {

using testing::TestHost;

// Fractions of it are whole-number divisions: a quarter is 15 frames (0.25 s) and a tenth is 6
// (0.1 s).
constexpr int kOneSecond = 60;  // frames of 1/60 s: 50 physics steps

// A tile that wobbles: a frozen anchor in its slot and a dynamic body hung
// from it by a spring, in a world without gravity.
class PhysicsSpringTest : public ::testing::Test {
 protected:
  // With gravity off, the spring alone decides where the wobble comes to rest. The spring's
  // distance stays at its default, under which the tests expect the wobble to settle on the anchor
  // itself. A damping ratio below 1 lets it overshoot before it settles.
  PhysicsSpringTest() {
    host.engine().physics().SetGravity({0, 0});
    anchor = Body("anchor", {0, 0}, false);  // a collider here would push the wobble off it
    anchor->SetConstraints(Freeze::All);
    wobble = Body("wobble", {0, 0});
    spring = wobble->object().AddComponent<SpringJoint2D>();
    spring->SetConnectedBody(anchor);
    spring->SetFrequency(2);
    spring->SetDampingRatio(0.7f);
  }

  // The object is placed before its components are added, so a body need not be moved to its
  // starting point afterwards.
  Rigidbody2D* Body(const std::string& name, Vec2 at, bool withCollider = true) {
    Object* o = host.Create(name);
    o->transform.SetPosition({at.x, at.y, 0});
    if (withCollider) o->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    return o->AddComponent<Rigidbody2D>();
  }
  // Reads both bodies, so it must not be used once the anchor is destroyed; that test measures
  // from the wobble alone, then from the replacement.
  float Gap() { return Distance(wobble->position(), anchor->position()); }

  // Declared first, so it exists before the constructor fills in the pointers below. Those point
  // at components inside the host's world and are not owned here.
  TestHost host;
  Rigidbody2D* anchor;
  Rigidbody2D* wobble;
  SpringJoint2D* spring;
};

TEST_F(PhysicsSpringTest, PullsADisplacedBodyBackWhileTheFrozenEndStays) {
  // Two frames are 0.033 s, longer than one step of 0.02 s, so at least one step has run.
  host.Frames(2);
  ASSERT_TRUE(spring->connected()) << "made at the first step";
  wobble->transform().SetPosition({1, 0, 0});
  host.Frames(kOneSecond / 4);
  EXPECT_LT(Gap(), 0.9f) << "on its way back";
  // At 2 Hz and damping 0.7 the swing decays at about 0.7 * 2 * pi * 2 = 8.8 per second, so three
  // seconds leave next to nothing of the one unit.
  host.Frames(3 * kOneSecond);
  EXPECT_LT(Gap(), 0.02f);
  EXPECT_EQ(anchor->transform().position(), Vec3(0, 0, 0)) << "a frozen body does not give";

  // Knocked sideways it oscillates about the anchor and settles.
  wobble->AddImpulse({2, 0});
  // The first swing out and back takes about 0.35 s at this frequency and damping, so after 0.1 s
  // the body is still on the side it was pushed to.
  host.Frames(kOneSecond / 10);
  EXPECT_GT(wobble->position().x, 0.05f);
  host.Frames(3 * kOneSecond);
  EXPECT_LT(Gap(), 0.02f);
}

TEST_F(PhysicsSpringTest, RestsAtItsDistanceAndFollowsAMovedAnchor) {
  // Starts off the anchor, because two ends at the same point give a spring no direction to push
  // in.
  wobble->transform().SetPosition({0, -0.5f, 0});
  spring->SetDistance(1);
  host.Frames(3 * kOneSecond);
  EXPECT_NEAR(Gap(), 1, 0.02f);

  anchor->transform().SetPosition({5, 5, 0});
  host.Frames(4 * kOneSecond);
  EXPECT_NEAR(Gap(), 1, 0.02f) << "even though it slept when the anchor moved";
}

TEST_F(PhysicsSpringTest, AutoConfiguredDistanceIsTheDistanceWhenMade) {
  // The order matters: the length is measured when the joint is made, so the body is moved to (0,
  // 2) while the spring is off. Measured and not simulated, the distance can be held to a tighter
  // tolerance than the gap.
  spring->SetEnabled(false);
  wobble->transform().SetPosition({0, 2, 0});
  spring->SetAutoConfigureDistance(true);
  spring->SetEnabled(true);
  host.Frames(2 * kOneSecond);
  EXPECT_NEAR(spring->distance(), 2, 1e-4f);
  EXPECT_NEAR(Gap(), 2, 0.01f);
}

TEST_F(PhysicsSpringTest, ZeroFrequencyIsARigidRod) {
  spring->SetFrequency(0);
  spring->SetDistance(1);
  wobble->transform().SetPosition({1, 0, 0});
  host.Frames(2);
  // The velocity is at right angles to the rod, so the rod turns it without absorbing it. At
  // radius 1 the body covers 0.75 rad and reaches y = sin 0.75 = 0.68. A free body would be at (1,
  // 0.75), a gap of 1.25.
  wobble->SetVelocity({0, 3});
  host.Frames(kOneSecond / 4);  // a quarter second at 3 rad/s
  EXPECT_NEAR(Gap(), 1, 0.01f);
  EXPECT_GT(wobble->position().y, 0.5f) << "swung round the anchor";
}

TEST_F(PhysicsSpringTest, AnchorsAreLocalPointsAndWorldSpringsHaveNoConnectedBody) {
  spring->SetAnchor({0, 1});  // the spring holds the wobble by a point above its centre
  host.Frames(3 * kOneSecond);
  // The held point has to reach the origin, which puts the centre one unit below it. The pull runs
  // through the centre, so the body does not turn on the way.
  EXPECT_NEAR(wobble->position().y, -1, 0.02f);

  Rigidbody2D* free = Body("free", {3, 0});
  auto* toWorld = free->object().AddComponent<SpringJoint2D>();
  // With no connected body this point is read in world space, so the body rises from (3, 0) to (3,
  // 4).
  toWorld->SetConnectedAnchor({3, 4});
  toWorld->SetDampingRatio(1);
  host.Frames(3 * kOneSecond);
  EXPECT_NEAR(free->position().y, 4, 0.02f);
  EXPECT_EQ(toWorld->connectedBody(), nullptr);
}

TEST_F(PhysicsSpringTest, DisablingTheSpringLetsGo) {
  host.Frames(2);
  // Letting go takes effect in the call itself: connected() is checked before another frame runs.
  spring->SetEnabled(false);
  EXPECT_FALSE(spring->connected());
  wobble->SetVelocity({1, 0});
  host.Frames(kOneSecond);
  EXPECT_NEAR(wobble->position().x, 1, 0.01f) << "drifts freely";
  spring->SetEnabled(true);
  host.Frames(3 * kOneSecond);
  EXPECT_LT(Gap(), 0.05f);
}

TEST_F(PhysicsSpringTest, DestroyingTheConnectedBodyBreaksTheSpring) {
  host.Frames(2);
  // The destruction is carried out as the frame ends, so one frame has to pass before the spring
  // can be seen to have lost its body.
  host.engine().Destroy(&anchor->object());
  host.Frames(1);
  EXPECT_FALSE(spring->connected());
  EXPECT_EQ(spring->connectedBody(), nullptr);
  // A lost body and one that was never set both read as null, but only the second means a spring
  // to a point in the world. If the two were confused, the wobble would be held at the origin and
  // never drift to x = 1.
  wobble->SetVelocity({1, 0});
  host.Frames(kOneSecond);
  EXPECT_NEAR(wobble->position().x, 1, 0.05f) << "not pulled towards the world origin either";
  EXPECT_FALSE(spring->connected());

  Rigidbody2D* replacement = Body("replacement", {0, 0}, false);
  replacement->SetConstraints(Freeze::All);
  spring->SetConnectedBody(replacement);
  host.Frames(3 * kOneSecond);
  EXPECT_TRUE(spring->connected());
  EXPECT_LT(Distance(wobble->position(), replacement->position()), 0.05f);
}

// The end of a frame may take a spring and its bodies in any order, whole
// objects or single components; nothing may be freed twice or touched after.
TEST_F(PhysicsSpringTest, DestroyingSpringAndBodiesInOneFrameInAnyOrderIsClean) {
  enum What { kWobbleObject, kAnchorObject, kSpring, kWobbleBody, kAnchorBody };
  // A row lists what is destroyed within one frame, in that order. The spring lives on the wobble
  // object, so the last row reaches it twice: once by itself and once through its object.
  const std::vector<std::vector<What>> orders = {
      {kWobbleObject, kAnchorObject}, {kAnchorObject, kWobbleObject}, {kSpring, kAnchorObject},
      {kAnchorObject, kSpring},       {kWobbleBody, kSpring},         {kSpring, kWobbleBody},
      {kAnchorBody, kWobbleBody},     {kWobbleBody, kAnchorObject},   {kAnchorBody, kSpring, kWobbleObject},
  };
  for (size_t i = 0; i < orders.size(); ++i) {
    TestHost local;
    local.engine().physics().SetGravity({0, 0});
    Object* a = local.Create("anchor");
    a->AddComponent<CircleCollider2D>();
    auto* anchorBody = a->AddComponent<Rigidbody2D>();
    anchorBody->SetConstraints(Freeze::All);
    Object* w = local.Create("wobble");
    w->transform.SetPosition({1, 0, 0});
    w->AddComponent<CircleCollider2D>();
    auto* wobbleBody = w->AddComponent<Rigidbody2D>();
    auto* joint = w->AddComponent<SpringJoint2D>();
    joint->SetConnectedBody(anchorBody);
    local.Frames(3);
    ASSERT_TRUE(joint->connected()) << i;

    for (What what : orders[i]) {
      switch (what) {
        case kWobbleObject: local.engine().Destroy(w); break;
        case kAnchorObject: local.engine().Destroy(a); break;
        case kSpring: local.engine().Destroy(joint); break;
        case kWobbleBody: local.engine().Destroy(wobbleBody); break;
        case kAnchorBody: local.engine().Destroy(anchorBody); break;
      }
    }
    local.Frames(3);
    b2World& world = local.engine().physics().world();
    // Each row removes the spring or at least one of its ends, so no joint may remain, even where
    // the spring component itself survives, as in the row of the two bodies.
    EXPECT_EQ(world.GetJointCount(), 0) << "order " << i;
    // Whatever survived is still simulated and can be queried.
    local.engine().physics().OverlapCircleAll({0, 0}, 5);
  }
}

TEST_F(PhysicsSpringTest, ARestingRigSleepsThroughANewRigElsewhereAndWakesWhenItsOwnSpringChanges) {
  // Placed at exactly the spring's length, so there is no motion to damp out before it can sleep.
  wobble->transform().SetPosition({0, -0.5f, 0});
  spring->SetDistance(0.5f);
  host.Frames(5 * kOneSecond);
  ASSERT_TRUE(wobble->IsSleeping()) << "settled";

  // A second rig far away: every joint is tuned again, none of this one's settings change.
  Rigidbody2D* farAnchor = Body("far anchor", {10, 0}, false);
  farAnchor->SetConstraints(Freeze::All);
  Rigidbody2D* farWobble = Body("far wobble", {10, 0});
  farWobble->SetMass(3);
  auto* farSpring = farWobble->object().AddComponent<SpringJoint2D>();
  farSpring->SetConnectedBody(farAnchor);
  farSpring->SetFrequency(2);
  host.Frames(2);
  ASSERT_TRUE(farSpring->connected());
  EXPECT_TRUE(wobble->IsSleeping());
  EXPECT_FALSE(farWobble->IsSleeping()) << "a new spring wakes its own bodies";

  wobble->SetMass(2);  // a heavier body needs a stiffer spring for the same frequency
  // Stiffness is mass times (2 * pi * frequency) squared, about 158 per unit of mass at 2 Hz, so a
  // new mass means a new stiffness and a sleeping body would not feel it.
  host.Frames(1);
  EXPECT_FALSE(wobble->IsSleeping());
}

// Why a board of bottles can run the solver with few passes: a single soft
// spring from a frozen anchor is solved by the first pass, to float noise.
TEST(PhysicsSolverTest, ALoneSpringWobblesTheSameWithFewSolverPasses) {
  // Runs one rig in a fresh host and returns its position for 60 frames after a push, so two runs
  // differ in nothing but the velocity passes. Here the spring sits on the frozen object and the
  // connected body is the one that moves, the reverse of the fixture.
  auto wobble = [](int velocityPasses) {
    TestHost host;
    host.engine().physics().SetSolverIterations(velocityPasses, 1);
    Object* anchor = host.Create("anchor");
    anchor->AddComponent<Rigidbody2D>()->SetConstraints(Freeze::All);
    auto* body = host.Create("container")->AddComponent<Rigidbody2D>();
    body->SetConstraints(Freeze::Rotation);
    body->SetLinearDrag(5);
    auto* spring = anchor->AddComponent<SpringJoint2D>();
    spring->SetConnectedBody(body);
    spring->SetFrequency(3);
    spring->SetDampingRatio(0.95f);
    host.Frames(kOneSecond);
    body->AddImpulse({0.3f, 0.2f});
    std::vector<Vec2> path;
    for (int i = 0; i < kOneSecond; ++i) {
      host.Frames(1);
      path.push_back(body->position());
    }
    return path;
  };
  const std::vector<Vec2> many = wobble(Physics2D::kVelocityIterations);
  // The largest distance from the final position. Without this check two paths that never moved
  // would agree and prove nothing.
  float swing = 0;
  for (Vec2 p : many) swing = std::max(swing, Distance(p, many.back()));
  ASSERT_GT(swing, 0.01f) << "it does wobble";
  for (int passes : {1, 4}) {
    std::vector<Vec2> few = wobble(passes);
    ASSERT_EQ(few.size(), many.size());
    float off = 0;
    for (size_t i = 0; i < few.size(); ++i) off = std::max(off, Distance(few[i], many[i]));
    EXPECT_LT(off, 1e-6f) << passes << " passes, float noise at most";
  }
}

TEST_F(PhysicsSpringTest, SpringWaitsForABodyThatIsNotThereYet) {
  Object* late = host.Create("late");
  // While its object is inactive the body cannot be joined to. The spring has to keep the
  // reference and try again later, not give up or tie itself to the world.
  late->SetActive(false);
  auto* lateBody = late->AddComponent<Rigidbody2D>();
  lateBody->SetConstraints(Freeze::All);
  late->transform.SetPosition({0, 3, 0});
  spring->SetConnectedBody(lateBody);
  host.Frames(kOneSecond);
  EXPECT_FALSE(spring->connected());
  late->SetActive(true);
  host.Frames(3 * kOneSecond);
  EXPECT_TRUE(spring->connected());
  EXPECT_NEAR(wobble->position().y, 3, 0.05f);
}

}  // namespace
}  // namespace engine
