/*
 * Compares springs stepped by the engine with the motion Box2D's solver gives them. One test
 * measures a path against stored reference poses. Another drives two rigs in lockstep with the
 * same inputs, one on each route, and compares position, velocity, sleep and connection after
 * every frame. The last checks that a stepped spring breaks for good when its body is destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "SpringPath.h"

namespace engine {
namespace {

struct Pose {
  float x, y;
};
// Entry i is the path for passes[i] in the first test, so both lists must keep the same order.
const std::vector<Pose> kReference[] = {
#include "SpringPathReference.inc"
};

// The jelly's springs are stepped by the engine itself now; a knocked
// container must still take the path Box2D's solver gave it.
TEST(SpringPathTest, AKnockedContainerKeepsTheSolversPath) {
  const int passes[][2] = {{8, 3}, {2, 1}};
  for (int i = 0; i < 2; ++i) {
    std::vector<Vec2> path = testing::SpringPath(passes[i][0], passes[i][1]);
    const std::vector<Pose>& reference = kReference[i];
    // The loop indexes the reference by the path's frames, so unequal lengths must stop the test
    // here.
    ASSERT_EQ(path.size(), reference.size());
    float off = 0;
    for (size_t f = 0; f < path.size(); ++f) {
      off = std::max(off, Distance(path[f], {reference[f].x, reference[f].y}));
    }
    EXPECT_LT(off, 1e-3f) << passes[i][0] << " velocity passes";
  }
}

// The same rig twice: hung by a trigger the spring is stepped by the engine,
// by a solid collider (touching nothing) it is left to Box2D's solver. Under
// whatever happens to it, both must move, sleep, wake and let go alike.
struct Rig {
  // Each rig has a host of its own, so the two worlds cannot touch each other and differ only in
  // the trigger flag.
  testing::TestHost host;
  Object* bottle;
  Rigidbody2D* body;
  // One of the happenings destroys this component. The comparison loop reads only the body and the
  // spring, so the pointer left behind is not followed.
  Rigidbody2D* anchor;
  SpringJoint2D* spring;
  CircleCollider2D* collider;

  explicit Rig(bool trigger) {
    host.engine().physics().SetGravity({0, -9.8f});
    bottle = host.Create("bottle");
    // Container and anchor are both children of the bottle, so moving the bottle carries both ends
    // of the spring along.
    Object* container = host.Create("container", bottle);
    body = container->AddComponent<Rigidbody2D>();
    body->SetConstraints(Freeze::Rotation);
    body->SetMass(0.5f);
    body->SetLinearDrag(5);
    body->SetGravityScale(0.5f);
    collider = container->AddComponent<CircleCollider2D>();
    collider->SetTrigger(trigger);
    Object* a = host.Create("Spring", bottle);
    anchor = a->AddComponent<Rigidbody2D>();
    anchor->SetConstraints(Freeze::All);
    spring = a->AddComponent<SpringJoint2D>();
    spring->SetConnectedBody(body);
    spring->SetAnchor({0, 0.05f});
    spring->SetDistance(0.005f);
    spring->SetDampingRatio(0.95f);
    spring->SetFrequency(3);
  }
};

struct Happening {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture; all they need comes
  // through the Rig.
  void (*at30)(Rig&);
};

const Happening kHappenings[] = {
    {"nothing", [](Rig&) {}},
    {"a velocity set",
     [](Rig& r) {
       r.body->SetVelocity({-1, 0.5f});
     }},
    {"a push off its centre",
     [](Rig& r) {
       r.body->AddForceAtPosition({40, 0}, {0, 1}, ForceMode::Force);
     }},
    {"a torque and a wake",
     [](Rig& r) {
       r.body->AddTorque(5);
       r.body->WakeUp();
     }},
    {"a put to sleep", [](Rig& r) { r.body->Sleep(); }},
    {"its bottle moved",
     [](Rig& r) {
       r.bottle->transform.SetPosition({2, 0, 0});
     }},
    {"the container moved",
     [](Rig& r) {
       r.body->transform().SetPosition({0.3f, -0.2f, 0});
     }},
    {"a softer spring", [](Rig& r) { r.spring->SetFrequency(1); }},
    {"the spring made a rod", [](Rig& r) { r.spring->SetFrequency(0); }},
    {"the spring disabled", [](Rig& r) { r.spring->SetEnabled(false); }},
    {"the anchor disabled", [](Rig& r) { r.anchor->SetEnabled(false); }},
    {"the anchor's body destroyed", [](Rig& r) { r.host.engine().Destroy(r.anchor); }},
    {"a move ordered",
     [](Rig& r) {
       r.body->MovePosition({0.5f, 0.5f});
     }},
    {"the trigger made solid", [](Rig& r) { r.collider->SetTrigger(false); }},
    {"a second spring",
     [](Rig& r) {
       auto* second = r.host.Create("second")->AddComponent<SpringJoint2D>();
       second->object().AddComponent<Rigidbody2D>()->SetConstraints(Freeze::All);
       second->SetConnectedBody(r.body);
       second->SetFrequency(2);
     }},
};

TEST(SpringPathTest, ASteppedSpringActsAsTheSolversUnderEverythingThatHappensToIt) {
  for (const Happening& h : kHappenings) {
    // Built anew for each happening, so nothing carries over from the one before.
    Rig stepped(true), solved(false);
    float off = 0;
    for (int frame = 0; frame < 200; ++frame) {
      for (Rig* r : {&stepped, &solved}) {
        // The first knock sets the spring swinging, the happening strikes at frame 30, and the
        // knock at frame 120 tests how the rig responds afterwards.
        if (frame == 5) r->body->AddImpulse({0.4f, 0.3f});
        if (frame == 30) h.at30(*r);
        if (frame == 120) r->body->AddImpulse({-0.2f, 0.1f});
        r->host.Frames(1);
      }
      // Position drift is collected over the whole run and judged once at the end. The other
      // states are asserted per frame, so a failure names the frame where the rigs first part.
      off = std::max(off, Distance(stepped.body->position(), solved.body->position()));
      ASSERT_EQ(stepped.body->IsSleeping(), solved.body->IsSleeping()) << h.name << ", frame " << frame;
      ASSERT_EQ(stepped.spring->connected(), solved.spring->connected()) << h.name << ", frame " << frame;
      ASSERT_LT(Distance(stepped.body->velocity(), solved.body->velocity()), 1e-3f) << h.name << ", frame " << frame;
    }
    EXPECT_LT(off, 1e-4f) << h.name;
  }
}

TEST(SpringPathTest, DestroyingTheContainerBreaksASteppedSpring) {
  Rig rig(true);
  rig.host.Frames(10);
  ASSERT_TRUE(rig.spring->connected());
  rig.host.engine().Destroy(&rig.body->object());
  rig.host.Frames(2);
  EXPECT_FALSE(rig.spring->connected());
  // Further frames make sure that later steps do not connect the spring again.
  rig.host.Frames(60);
  EXPECT_FALSE(rig.spring->connected()) << "stays broken";
}

}  // namespace
}  // namespace engine
