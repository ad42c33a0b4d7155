/*
 * Runs bodies and colliders in a TestHost for a known number of frames and compares their poses,
 * velocities and contacts with worked-out values. Poses pass both ways: a physics step writes a
 * body's pose to its transform, and a transform moved by game code moves the body. Such changes
 * reach the simulation when a step runs, so tests run frames before they look at the result, while
 * impulses show in the velocity at once. Some tests also read the Box2D world itself, to count
 * bodies and contacts that poses would not reveal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <box2d/b2_world.h>

#include "engine/physics/Physics2D.h"
#include "engine/testing/TestHost.h"

namespace engine {
namespace {

using testing::TestHost;

// 60 frames of 1/60 s run 50 physics steps of 0.02 s: one second of physics.
constexpr int kOneSecond = 60;
// Box2D rests polygons this far apart (their skins, less its slop).
constexpr float kRestGap = 0.015f;

class PhysicsBodyTest : public ::testing::Test {
 protected:
  Physics2D& physics() { return host.engine().physics(); }

  // Pass withBox = false when the test supplies its own collider or puts it on a child; the
  // default box is one unit square, so it rests with its centre 0.5 above a surface, plus
  // kRestGap.
  Rigidbody2D* Body(const std::string& name, Vec3 at, bool withBox = true) {
    Object* o = host.Create(name);
    o->transform.SetPosition(at);
    if (withBox) o->AddComponent<BoxCollider2D>();
    return o->AddComponent<Rigidbody2D>();
  }
  // A static 10 x 1 slab whose top is at y = top.
  BoxCollider2D* Floor(float top) {
    Object* o = host.Create("floor");
    // The slab is 1 high, so its centre lies half a unit below its top: top = 0 gives y = -0.5.
    o->transform.SetPosition({0, top - 0.5f, 0});
    auto* box = o->AddComponent<BoxCollider2D>();
    box->SetSize({10, 1});
    return box;
  }

  TestHost host;
};

TEST_F(PhysicsBodyTest, FallsUnderItsGravityScaleAndWritesItsPoseBack) {
  for (float scale : {1.0f, 0.5f, 0.0f, -1.0f}) {
    // A host per scale, so that each fall starts at rest in a new world and gets exactly 50 steps.
    TestHost local;
    Object* o = local.Create("tile");
    o->transform.SetPosition({2, 0, 3});
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(scale);
    local.Frames(kOneSecond);

    // Semi-implicit Euler over 50 steps falls g * dt^2 * 50 * 51 / 2.
    float expected = -9.81f * scale * 0.02f * 0.02f * 50 * 51 / 2;
    Vec3 p = o->transform.position();
    // For scale 1 this is 9.81 * 0.0004 * 1275, about 5.003 down; scale 0 stays at 0 and scale -1
    // rises by the same amount.
    EXPECT_NEAR(p.y, expected, 1e-3f) << "gravity scale " << scale;
    EXPECT_EQ(p.x, 2) << scale;
    EXPECT_EQ(p.z, 3) << "z is the transform's own";
    EXPECT_EQ(rb->position().y, p.y) << scale;
    EXPECT_NEAR(rb->velocity().y, -9.81f * scale, 1e-3f) << scale;
  }
}

TEST_F(PhysicsBodyTest, WritesBackThroughAParentAndFollowsAParentThatMoves) {
  Object* board = host.Create("board");
  board->transform.SetPosition({10, 0, 1});
  // Turned by 90 degrees, the board sees a fall along world -y as a move along its own -x, so a
  // write-back that skipped the conversion to local space would show up in x.
  board->transform.SetRotation(90);
  Rigidbody2D* rb = Body("tile", {10, 0, 1});
  rb->object().SetParent(board);
  host.Frames(kOneSecond);
  EXPECT_NEAR(rb->transform().position().x, 10, 1e-4f);
  EXPECT_NEAR(rb->transform().position().y, -5.0f, 0.01f);
  EXPECT_NEAR(rb->transform().position().z, 1, 1e-5f);
  EXPECT_NEAR(rb->transform().rotation(), 0, 1e-3f) << "kept its world rotation when parented";

  // The tile's own local pose is not touched here; its world position changes through the parent
  // alone, and the body has to notice that.
  board->transform.SetPosition({-10, 0, 1});
  host.Frames(2);
  EXPECT_NEAR(rb->position().x, -10, 1e-3f) << "moved by hand with its parent";
}

TEST_F(PhysicsBodyTest, TransformMovedByGameCodeTeleportsTheBody) {
  Rigidbody2D* rb = Body("tile", {0, 0, 0});
  rb->SetGravityScale(0);
  rb->SetVelocity({1, 0});
  host.Frames(kOneSecond);
  EXPECT_NEAR(rb->position().x, 1, 1e-3f);

  rb->transform().SetPosition({-5, 4, 0});
  rb->transform().SetRotation(30);
  host.Frames(2);  // one physics step
  // One step at 1 m/s adds 0.02 to the new x, which shows that the jump neither cleared the
  // velocity nor turned it with the body.
  EXPECT_NEAR(rb->position().x, -5 + 0.02f, 1e-4f) << "carries on from where it was put";
  EXPECT_NEAR(rb->position().y, 4, 1e-5f);
  EXPECT_NEAR(rb->rotation(), 30, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
}

TEST_F(PhysicsBodyTest, ImpulseChangesVelocityByImpulseOverMass) {
  physics().SetGravity({0, 0});
  Rigidbody2D* rb = Body("tile", {0, 0, 0}, false);
  auto* box = rb->object().AddComponent<BoxCollider2D>();
  // Box2D works out mass from a shape's area and density. At density 1 this box would weigh 4, and
  // the impulse below would give 1 m/s instead of 4 / 2 = 2.
  box->SetSize({2, 2});  // area 4: the mass must not follow the shape
  rb->SetMass(2);
  host.Frames(2);  // the collider joins the body at the first step

  rb->AddImpulse({4, 0});
  EXPECT_NEAR(rb->velocity().x, 2, 1e-5f) << "at once, not at the next step";
  host.Frames(kOneSecond);
  // The tolerance leaves room for one step more or less, which is 2 * 0.02 = 0.04.
  EXPECT_NEAR(rb->position().x, 2, 0.05f);

  rb->SetMass(3);
  rb->AddForce({0, 3}, ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().y, 1, 1e-5f);

  // A steady force of 6 N on 3 kg for one second.
  rb->SetVelocity({0, 0});
  // A force lasts for one step, so it is added again before each. Stepping the physics directly
  // keeps the two in pairs, which frames would not, as 60 of them run 50 steps. The result is 6 /
  // 3 * 50 * 0.02 = 2 m/s.
  for (int i = 0; i < 50; ++i) {
    rb->AddForce({6, 0});
    physics().Step(0.02f);
  }
  EXPECT_NEAR(rb->velocity().x, 2, 1e-3f);
}

TEST_F(PhysicsBodyTest, FrozenAxesDoNotMove) {
  struct Case {
    Freeze freeze;
    bool movesX, movesY, turns;
  };
  const Case cases[] = {
      {Freeze::None, true, true, true},       {Freeze::PositionX, false, true, true},
      {Freeze::PositionY, true, false, true}, {Freeze::Rotation, true, true, false},
      {Freeze::Position, false, false, true}, {Freeze::All, false, false, false},
  };
  // Each case gets its own host, so bodies from earlier cases cannot touch this one.
  for (const Case& c : cases) {
    TestHost local;
    Object* o = local.Create("tile");
    o->transform.SetPosition({1, 1, 0});
    o->AddComponent<BoxCollider2D>();
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->SetConstraints(c.freeze);
    // Gravity, a sideways push, a spin, and a spring pulling away.
    rb->AddImpulse({3, 0});
    rb->SetAngularVelocity(90);
    auto* spring = o->AddComponent<SpringJoint2D>();
    spring->SetConnectedAnchor({5, 5});
    spring->SetFrequency(3);
    local.Frames(kOneSecond);

    Vec3 p = o->transform.position();
    std::string label = "freeze " + std::to_string(static_cast<int>(c.freeze));
    // Compared exactly, not within a tolerance: a frozen axis must keep the value 1 to the last
    // bit, and the slightest drift counts as movement.
    EXPECT_EQ(p.x != 1, c.movesX) << label << " x " << p.x;
    EXPECT_EQ(p.y != 1, c.movesY) << label << " y " << p.y;
    EXPECT_EQ(o->transform.rotation() != 0, c.turns) << label;
    // A frozen axis must also report no velocity, or the push would come out once the axis is
    // freed. Free axes may have any velocity here.
    if (!c.movesX) {
      EXPECT_EQ(rb->velocity().x, 0) << label;
    }
    if (!c.movesY) {
      EXPECT_EQ(rb->velocity().y, 0) << label;
    }
  }
}

TEST_F(PhysicsBodyTest, FrozenBodyStillFollowsItsTransform) {
  Rigidbody2D* rb = Body("anchor", {0, 0, 0});
  rb->SetConstraints(Freeze::All);
  host.Frames(10);
  rb->transform().SetPosition({3, 4, 0});
  host.Frames(10);
  // Freezing holds the body against forces, not against its transform, and the pose is taken over
  // exactly.
  EXPECT_EQ(rb->position().x, 3);
  EXPECT_EQ(rb->position().y, 4);
  // The write-back must not return the transform to where the body was before the move.
  EXPECT_EQ(rb->transform().position().y, 4);

  rb->SetConstraints(Freeze::None);
  host.Frames(10);
  EXPECT_LT(rb->position().y, 4) << "falls once unfrozen";
}

TEST_F(PhysicsBodyTest, TimeScaleZeroStopsTheSimulation) {
  Rigidbody2D* rb = Body("tile", {0, 5, 0});
  host.Frames(10);
  Vec3 before = rb->transform().position();
  Vec2 velocity = rb->velocity();
  host.time().SetTimeScale(0);
  host.Frames(kOneSecond);
  // Exact equality, since with no steps run nothing may rewrite the pose, not even with a rounded
  // copy.
  EXPECT_EQ(rb->transform().position(), before);
  EXPECT_EQ(rb->velocity(), velocity);
  host.time().SetTimeScale(1);
  // Ten frames end at 0.1667 s and the eleventh at 0.1833 s, on either side of the step due at
  // 0.18 s, so a single frame is enough to see the tile move.
  host.Frames(1);
  EXPECT_LT(rb->transform().position().y, before.y);
}

TEST_F(PhysicsBodyTest, StaticColliderMovedByItsTransformCatchesABody) {
  BoxCollider2D* floor = Floor(-100);
  Rigidbody2D* rb = Body("tile", {0, 0.5f, 0});
  // Lets the floor enter the world at its old place first, so that the move below is a change to
  // an existing collider.
  host.Frames(1);
  floor->transform().SetPosition({0, -2.5f, 0});  // top at -2
  host.Frames(2 * kOneSecond);
  // The floor's top at -2, plus half the tile, 0.5, plus the gap gives -1.485.
  EXPECT_NEAR(rb->position().y, -1.5f + kRestGap, 0.005f) << "resting on the floor where it is now";
  EXPECT_NEAR(floor->transform().position().y, -2.5f, 1e-6f) << "static colliders are not moved by physics";
}

TEST_F(PhysicsBodyTest, CollidersOfDescendantsMoveWithTheBody) {
  Floor(0);
  Rigidbody2D* rb = Body("tile", {0, 3, 0}, false);
  Object* foot = host.Create("foot", &rb->object());
  foot->transform.SetLocalPosition({0, -1, 0});
  auto* box = foot->AddComponent<BoxCollider2D>();
  // Holds before any frame has run: the collider finds the body on its parent right away.
  EXPECT_EQ(box->attachedRigidbody(), rb);
  host.Frames(2 * kOneSecond);
  // The foot's box reaches from 0.5 to 1.5 below the body's origin, so its underside meets the
  // floor when the body is at 1.5.
  EXPECT_NEAR(rb->position().y, 1.5f + kRestGap, 0.005f) << "the child's box, one below, rests on the floor";
  EXPECT_NEAR(foot->transform.position().y, 0.5f + kRestGap, 0.005f);

  // Without its body the child's collider becomes static where it is.
  host.engine().Destroy(rb);
  // Destruction takes effect at the end of a frame, so the collider is not looked at before one
  // has run.
  host.Frames(1);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  Rigidbody2D* dropped = Body("dropped", {0, 4, 0});
  host.Frames(2 * kOneSecond);
  // Floor to foot and foot to tile each leave a gap: the foot's top is at 1 + 0.015, and half a
  // tile and a second gap above it make 1.53.
  EXPECT_NEAR(dropped->position().y, 1.5f + 2 * kRestGap, 0.005f) << "lands on the now static foot";
}

TEST_F(PhysicsBodyTest, BodyAddedLaterTakesOverTheStaticCollidersBelowIt) {
  Floor(0);
  Object* tile = host.Create("tile");
  tile->transform.SetPosition({0, 3, 0});
  Object* face = host.Create("face", tile);
  face->AddComponent<CircleCollider2D>();
  tile->AddComponent<BoxCollider2D>();
  host.Frames(10);
  // A collider without a rigidbody above it gets a static body of its own, so the parent and child
  // here count as two.
  int staticBodies = physics().world().GetBodyCount();
  EXPECT_EQ(staticBodies, 3) << "the floor's, the tile's and its child's";

  auto* rb = tile->AddComponent<Rigidbody2D>();
  host.Frames(2 * kOneSecond);
  EXPECT_NEAR(rb->position().y, 0.5f + kRestGap, 0.005f) << "its box came along";
  // The count finds a static body left behind at y = 3, which the tile's resting place alone would
  // not show.
  EXPECT_EQ(physics().world().GetBodyCount(), 2) << "the floor's and the new body; no static one left behind";
  EXPECT_EQ(face->GetComponent<CircleCollider2D>()->attachedRigidbody(), rb);
}

TEST_F(PhysicsBodyTest, ScaledColliderCollidesAtItsScaledSize) {
  Floor(0);
  Rigidbody2D* rb = Body("tile", {0, 3, 0});
  rb->transform().SetLocalScale(2);
  host.Frames(2 * kOneSecond);
  // Scale 2 makes the unit box 2 high, so its centre rests 1 above the floor.
  EXPECT_NEAR(rb->position().y, 1 + kRestGap, 0.005f);
  // Shrinking leaves the underside half a unit above the floor. The body may have gone to sleep by
  // now, so the change must wake it as well as resize its shape.
  rb->transform().SetLocalScale(1);
  host.Frames(2 * kOneSecond);
  EXPECT_NEAR(rb->position().y, 0.5f + kRestGap, 0.005f) << "shrunk while resting";
}

TEST_F(PhysicsBodyTest, LayerMatrixDecidesWhatCollides) {
  int tiles = Layers::Define("Tiles");
  Floor(0);
  Rigidbody2D* rb = Body("tile", {0, 2, 0});
  rb->object().SetLayer(tiles);
  EXPECT_TRUE(physics().LayersCollide(tiles, Layers::kDefault));
  // Set with the layers in one order and read in the other, because the matrix is symmetric.
  physics().SetLayerCollision(Layers::kDefault, tiles, false);
  EXPECT_FALSE(physics().LayersCollide(tiles, Layers::kDefault));
  // A layer index out of range collides with nothing.
  EXPECT_FALSE(physics().LayersCollide(-1, 0));
  host.Frames(kOneSecond);
  EXPECT_LT(rb->position().y, 0) << "fell through";

  rb->transform().SetPosition({0, 2, 0});
  // The fall left it at nearly 10 m/s, so the velocity is cleared for it to start again from rest.
  rb->SetVelocity({0, 0});
  physics().SetLayerCollision(tiles, Layers::kDefault, true);
  host.Frames(2 * kOneSecond);
  EXPECT_NEAR(rb->position().y, 0.5f + kRestGap, 0.005f);

  // Changing an object's layer takes effect at the next step.
  physics().SetLayerCollision(Layers::kDefault, Layers::kIgnoreRaycast, false);
  // The tile is resting on the floor at this point, so the contact it already has must be dropped
  // too.
  rb->object().SetLayer(Layers::kIgnoreRaycast);
  host.Frames(kOneSecond);
  EXPECT_LT(rb->position().y, 0);
}

TEST_F(PhysicsBodyTest, TriggersSenseButDoNotPushAndCostNoContactsWhenTheMatrixSaysNo) {
  // A container on "Ignore Raycast" around tiles that wobble on springs.
  for (int layer = 0; layer < Layers::kCount; ++layer) {
    physics().SetLayerCollision(Layers::kIgnoreRaycast, layer, false);
  }
  Object* container = host.Create("container");
  container->SetLayer(Layers::kIgnoreRaycast);
  auto* sensor = container->AddComponent<BoxCollider2D>();
  // Spans -2.5 to 2.5, which holds all three tiles: the outer ones are centred at 1.5 and reach 2.
  sensor->SetSize({5, 5});
  sensor->SetTrigger(true);
  container->AddComponent<Rigidbody2D>()->SetConstraints(Freeze::All);
  for (int i = 0; i < 3; ++i) {
    // Apart enough that the tiles make no contacts among themselves.
    Rigidbody2D* rb = Body("tile" + std::to_string(i), {1.5f * static_cast<float>(i - 1), 0, 0});
    rb->SetGravityScale(0);
    // A slow drift with gravity off: in the 12 frames of this test it adds about 0.02, so the
    // tiles stay inside, and any push would change the 0.1.
    rb->SetVelocity({0, 0.1f});
  }
  host.Frames(10);
  // Box2D counts a contact for each pair whose bounding boxes overlap, touching or not, so zero
  // means the matrix rejected the pairs before any contact was made.
  EXPECT_EQ(physics().world().GetContactCount(), 0);

  physics().SetLayerCollision(Layers::kIgnoreRaycast, Layers::kDefault, true);
  host.Frames(2);
  EXPECT_EQ(physics().world().GetContactCount(), 3) << "one per tile inside";
  for (auto* rb : host.engine().FindObjectsOfType<Rigidbody2D>()) {
    // The container has all its axes frozen and does not drift, so the check leaves it out.
    if (rb->object().name != "container") {
      EXPECT_NEAR(rb->velocity().y, 0.1f, 1e-5f) << "not pushed by the trigger";
    }
  }
}

TEST_F(PhysicsBodyTest, AColliderNotSimulatedIsFoundByQueriesOnly) {
  BoxCollider2D* floor = Floor(0);
  Rigidbody2D* rb = Body("tile", {0, 2, 0}, false);
  rb->SetMass(2);
  auto* box = rb->object().AddComponent<BoxCollider2D>();
  box->SetSimulated(false);
  host.Frames(kOneSecond);
  EXPECT_LT(rb->position().y, -1) << "falls through the floor";
  EXPECT_EQ(physics().world().GetContactCount(), 0);
  // By now the box is near y = -3, well below the floor's slab from -1 to 0, so the query can find
  // it only at its present place.
  EXPECT_EQ(physics().OverlapPoint(rb->position()), box) << "queries see it where it is now";
  // The speed of an undisturbed one-second fall; passing through the floor must not have cost any
  // of it.
  EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f) << "falling free, nothing slows it";

  // Simulated again, it lands on the floor like any box.
  rb->transform().SetPosition({0, 2, 0});
  rb->SetVelocity({0, 0});
  box->SetSimulated(true);
  host.Frames(kOneSecond);
  EXPECT_NEAR(rb->position().y, 0.5f + kRestGap, 0.01f);
  // The middle of the slab, below the resting box, so the floor is the one collider there.
  EXPECT_EQ(physics().OverlapPoint({0, -0.5f}), floor);
}

TEST_F(PhysicsBodyTest, DisabledBodyOrColliderLeavesTheSimulation) {
  BoxCollider2D* floor = Floor(0);
  Rigidbody2D* rb = Body("tile", {0, 2, 0});

  rb->SetEnabled(false);
  host.Frames(kOneSecond);
  // Exact, because a body outside the simulation must not have its transform written.
  EXPECT_EQ(rb->transform().position().y, 2) << "a disabled body stays put";
  rb->SetEnabled(true);
  host.Frames(2 * kOneSecond);
  EXPECT_NEAR(rb->position().y, 0.5f + kRestGap, 0.005f);

  rb->object().SetActive(false);
  // Moved while inactive, when no step picks up the change; the body has to read this pose when it
  // comes back, not the one it left with.
  rb->transform().SetPosition({0, 3, 0});
  host.Frames(kOneSecond);
  EXPECT_EQ(rb->transform().position().y, 3);
  rb->object().SetActive(true);
  host.Frames(2 * kOneSecond);
  EXPECT_NEAR(rb->position().y, 0.5f + kRestGap, 0.005f) << "back from where it was put while inactive";

  // The tile has been at rest and may be asleep, so removing its support must also wake it, or it
  // would hang in the air.
  floor->SetEnabled(false);
  host.Frames(kOneSecond);
  EXPECT_LT(rb->position().y, 0) << "the floor left the simulation";
}

TEST_F(PhysicsBodyTest, KinematicBodyMovesByVelocityAndPushes) {
  Rigidbody2D* pusher = Body("pusher", {-3, 0, 0});
  pusher->SetBodyType(BodyType::Kinematic);
  pusher->SetVelocity({2, 0});
  Rigidbody2D* tile = Body("tile", {0, 0, 0});
  tile->SetGravityScale(0);
  // 90 frames run 75 steps, or 1.5 s: at 2 m/s the pusher covers 3 units, from -3 to 0. Its front
  // edge starts at -2.5 and meets the tile's near edge at -0.5 after one second, which leaves half
  // a second of pushing.
  host.Frames(kOneSecond * 3 / 2);
  EXPECT_NEAR(pusher->position().x, 0, 1e-3f) << "ignores gravity, keeps its velocity";
  EXPECT_EQ(pusher->position().y, 0);
  EXPECT_GT(tile->position().x, 0) << "pushed";

  // Stopped first, so that a velocity found at the end could come only from MovePosition.
  pusher->SetVelocity({0, 0});
  pusher->MovePosition({0, 5});
  // One frame is shorter than a step; two are certain to contain one.
  host.Frames(2);
  EXPECT_NEAR(pusher->position().y, 5, 1e-3f);
  EXPECT_EQ(pusher->velocity(), Vec2(0, 0)) << "MovePosition leaves no velocity behind";
}

TEST_F(PhysicsBodyTest, SleepingAndWaking) {
  Floor(0);
  Rigidbody2D* rb = Body("tile", {0, 0.5f, 0});
  // Box2D puts a body to sleep after it has been still for a while, and three seconds is ample for
  // a box placed on the floor.
  host.Frames(3 * kOneSecond);
  EXPECT_TRUE(rb->IsSleeping());
  rb->AddImpulse({0, 5});
  EXPECT_FALSE(rb->IsSleeping());
  host.Frames(5);
  // At rest the centre is at about 0.515, so passing 0.6 shows that the impulse was not lost on
  // the sleeping body.
  EXPECT_GT(rb->position().y, 0.6f);
}

TEST(PhysicsWorldTest, EachEngineHasItsOwnWorld) {
  {
    // The braces end this host before the second begins, so gravity or bodies kept in shared state
    // would show up there.
    TestHost first;
    first.engine().physics().SetGravity({0, 1});
    first.Create("a")->AddComponent<Rigidbody2D>();
    first.Frames(3);
  }
  TestHost second;
  EXPECT_EQ(second.engine().physics().gravity(), Vec2(0, -9.81f));
  EXPECT_EQ(second.engine().physics().world().GetBodyCount(), 0);
}

}  // namespace
}  // namespace engine
