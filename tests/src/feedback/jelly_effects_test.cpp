/*
 * Covers the springy look of bottles from three sides: the joint that a bottle's visuals hang on,
 * the pushes that throw nearby bodies outwards, and the squash and stretch that scales an object
 * by its motion. Board tests start bottles together with the effects object, so the parts meet as
 * in a level. Push tests use bare bodies and read their velocity straight after the push. Scale
 * tests move an object by hand, frame by frame, and read its scale back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../board/CollectionFixture.h"
#include "bombs/TNTBombTile.h"
#include "effects/JellySpring.h"
#include "effects/SquashAndStretch.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "feedback/JellyEffects.h"

namespace pourfall {
namespace {

using engine::Object;
using engine::Ref;
using engine::Vec3;
using engine::testing::TestHost;

// A board of bottles with the level's jelly effects.
class JellyBoardTest : public testing::CollectionFixture {
 protected:
  // The hook has to be set before StartBoard builds the scene. Until then jelly is null, so tests
  // call Start before they touch it.
  std::vector<Ref<NormalTile>> Start(const std::vector<testing::Bottle>& bottles) {
    addToScene = [this](engine::Engine& e) { jelly = e.CreateObject("JellyEffects")->AddComponent<JellyEffects>(); };
    return StartBoard(bottles);
  }
  static engine::Object* Container(NormalTile& t) { return t.GetComponent<JellySpring>()->Container(); }
  static engine::Rigidbody2D* Body(NormalTile& t) { return t.GetComponent<JellySpring>()->Body(); }
  // A count and not a single lookup, which would hide a duplicate.
  int SquashCount(NormalTile& t) { return static_cast<int>(Container(t)->GetComponents<SquashAndStretch>().size()); }

  JellyEffects* jelly = nullptr;
};

TEST_F(JellyBoardTest, EachBottleHangsItsContainerOnTheSpringWhenItStarts) {
  auto b = Start({{0, 0, 0}});
  engine::Rigidbody2D* body = Body(*b[0]);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(&body->object(), Container(*b[0]));
  EXPECT_EQ(body->mass(), 0.5f);
  EXPECT_EQ(body->linearDrag(), 5);
  EXPECT_EQ(body->angularDrag(), 999);
  EXPECT_EQ(body->gravityScale(), 0.5f);
  EXPECT_EQ(body->constraints(), engine::Freeze::Rotation);
  // The push tests put their bodies on this layer too; a body on the default layer is passed over
  // by a push.
  EXPECT_EQ(Container(*b[0])->layer(), engine::Layers::kIgnoreRaycast);
  auto* sensor = Container(*b[0])->GetComponent<engine::CircleCollider2D>();
  ASSERT_NE(sensor, nullptr);
  EXPECT_TRUE(sensor->isTrigger());
  EXPECT_EQ(sensor->radius(), 0.5f);

  Object* spring = b[0]->object().FindChild("Spring");
  ASSERT_NE(spring, nullptr) << "beside the container, under the bottle";
  EXPECT_EQ(spring->GetComponent<engine::Rigidbody2D>()->constraints(), engine::Freeze::All);
  auto* joint = spring->GetComponent<engine::SpringJoint2D>();
  EXPECT_EQ(joint->connectedBody(), body);
  EXPECT_EQ(joint->anchor(), (engine::Vec2{0, 0.05f}));
  EXPECT_EQ(joint->distance(), 0.005f);
  EXPECT_EQ(joint->dampingRatio(), 0.95f);
  EXPECT_EQ(joint->frequency(), 3);
  EXPECT_FALSE(joint->autoConfigureDistance());
}

TEST(JellySpringTest, FindsItsContainerByNameAndWaitsForThePhysicsSwitch) {
  TestHost host;
  Object* root = host.Create("bottle");
  Object* visuals = host.Create("ConTainer", host.Create("inner", root));
  auto* jelly = root->AddComponent<JellySpring>();
  // Asked before a frame has run: finding the container does not wait for the start, unlike
  // building the body.
  EXPECT_EQ(jelly->Container(), visuals) << "any case, depth-first";

  jelly->SetEnabled(false);  // a refill's drop-in switches the physics off before the first start
  host.Frames(2);
  EXPECT_EQ(jelly->Body(), nullptr);
  jelly->SetEnabled(true);
  host.Frames(1);
  ASSERT_NE(jelly->Body(), nullptr);
  EXPECT_EQ(visuals->parent()->FindChild("Spring")->parent(), visuals->parent());
  host.Frames(2);
  EXPECT_EQ(visuals->GetComponents<engine::Rigidbody2D>().size(), 1u) << "built once";
}

TEST_F(JellyBoardTest, OnlyBottlesOnTheBoardGetOneSquashAndStretch) {
  auto b = Start({{0, 0, 0}, {1, 0, 1}});
  EXPECT_EQ(SquashCount(*b[0]), 1) << "announced when it started";

  jelly->squash.intensity = 0.05f;
  // The bottle already carries the effect, so announcing it again must update that one with the
  // new intensity and not stack another.
  PlayerTile::OnSpawned.Raise(b[0].get());
  EXPECT_EQ(SquashCount(*b[0]), 1);
  EXPECT_EQ(Container(*b[0])->GetComponent<SquashAndStretch>()->settings().intensity, 0.05f) << "reconfigured";

  const engine::Template* bottle = engine::Templates::Find("NormalTile");
  Object* loose = host.engine().Instantiate(*bottle, {5, 5, 0});
  // It shares a real bottle's parent, so the display-only flag is what rules it out; the loose
  // bottle lacks the flag but has no slot.
  Object* icon = host.engine().Instantiate(*bottle, {6, 5, 0}, 0, b[1]->object().parent());
  auto* iconTile = icon->GetComponent<NormalTile>();
  iconTile->wasSpawnedForDisplayOnly = true;
  jelly->AddFallAndLandEffector(loose->GetComponent<NormalTile>());
  jelly->AddFallAndLandEffector(iconTile);
  EXPECT_EQ(loose->GetComponentInChildren<SquashAndStretch>(true), nullptr) << "in no slot";
  EXPECT_EQ(icon->GetComponentInChildren<SquashAndStretch>(true), nullptr) << "display only";
}

// Bodies without gravity on the pushed layer, to read the impulse from the velocity.
class PushTest : public ::testing::Test {
 protected:
  void SetUp() override { host.Frames(1); }  // the opening push, with nothing yet to push

  engine::Rigidbody2D* BodyAt(Vec3 at) {
    Object* o = host.Create("body");
    o->SetLayer(engine::Layers::kIgnoreRaycast);
    o->transform.SetPosition(at);
    auto* body = o->AddComponent<engine::Rigidbody2D>();
    // With no gravity, a resting body gets its velocity from pushes alone. Impulse is speed times
    // mass, so a speed of 4 at mass 0.5 reads as 2.
    body->SetMass(0.5f);
    body->SetGravityScale(0);
    // A trigger does not collide, so bodies that share a board point do not shove each other apart
    // before they are read.
    o->AddComponent<engine::CircleCollider2D>()->SetTrigger(true);
    return body;
  }
  static float Impulse(const engine::Rigidbody2D& b) { return b.velocity().Length() * b.mass(); }

  TestHost host;
  // Built from host, so it must stay declared below it: members are initialised in declaration
  // order.
  JellyEffects* jelly = host.Create("jelly")->AddComponent<JellyEffects>();
};

TEST_F(PushTest, ImpulseIsTheForceOverTheDistanceAwayFromThePoint) {
  engine::Rigidbody2D* half = BodyAt({1.5f, 2, 0});
  engine::Rigidbody2D* two = BodyAt({1, 4, 0});
  engine::Rigidbody2D* at = BodyAt({1, 2, 0});
  engine::Rigidbody2D* behind = BodyAt({1, 2, 3});  // same board point, another depth
  engine::Rigidbody2D* outside = BodyAt({1, 6, 0});
  host.Frames(1);
  jelly->ExplodeAt({1, 2, 0}, jelly->radius, jelly->maxForce);

  // This body is 0.5 away, so a force of 1 gives 1 / 0.5 = 2. The one 2 units away gets 1 / 2 =
  // 0.5.
  EXPECT_NEAR(Impulse(*half), 2, 1e-4);
  EXPECT_GT(half->velocity().x, 0) << "away from the point";
  EXPECT_NEAR(Impulse(*two), 0.5f, 1e-4);
  EXPECT_EQ(Impulse(*at), 0) << "no direction";
  EXPECT_EQ(Impulse(*behind), 0) << "no board distance: no endless push";
  EXPECT_EQ(Impulse(*outside), 0) << "out of the radius";
}

TEST_F(PushTest, ATNTBlastPushesHarderAndFurther) {
  engine::Rigidbody2D* body = BodyAt({2.5f, 0, 0});
  Object* bomb = host.Create("tnt");
  bomb->AddComponent<engine::BoxCollider2D>();
  auto* tnt = bomb->AddComponent<TNTBombTile>();
  host.Frames(1);
  TNTBombTile::OnExplodedTNT.Raise(tnt);
  // The bomb was never moved from the origin, so the body is 2.5 away, and the bomb's own force is
  // divided by that distance.
  EXPECT_NEAR(Impulse(*body), JellyEffects::kTNTForce / 2.5f, 1e-3);
}

TEST_F(PushTest, OnlyTheAffectedLayersArePushed) {
  engine::Rigidbody2D* body = BodyAt({1, 0, 0});
  body->object().SetLayer(engine::Layers::kDefault);
  host.Frames(1);
  // The body is 1 away, well within the radius of 3. On the pushed layer it would get 1 / 1 = 1,
  // so the zero comes from its layer.
  jelly->ExplodeAt({0, 0, 0}, 3, 1);
  EXPECT_EQ(Impulse(*body), 0);
}

TEST_F(JellyBoardTest, ACollectionSetsItsNeighboursSwingingAndTheSpringsSettleThem) {
  // The first two share a colour and get collected. The third, beside them, has another colour and
  // stays, so its container shows the push.
  auto b = Start({{0, 0, 0, 0.3f}, {1, 0, 0, 0.3f}, {2, 0, 1}, {-1, 0, 1}});
  host.Seconds(3);  // the opening push has died down
  ASSERT_LT(Body(*b[2])->velocity().Length(), 0.05f);
  ASSERT_TRUE(b[1]->AcceptsTap());
  b[1]->OnPointerDown();  // pours the red bottle beside it in and collects it
  // The Ref turns false once its bottle is gone, which marks the collection; the wait gives up
  // after 3 s.
  ASSERT_TRUE(RunUntil([&] { return !b[0]; }, 3));
  host.Frames(2);
  Vec3 rest = b[2]->transform().position();
  float widest = 0;
  for (int i = 0; i < 60; ++i) {
    widest = std::max(widest, engine::BoardDistance(Container(*b[2])->transform.position(), rest));
    host.Frames(1);
  }
  EXPECT_GT(widest, 0.02f) << "thrown out";
  EXPECT_LT(widest, 0.5f) << "but stays in its cell";
  host.Seconds(2);
  // The limit is not zero because the joint's anchor is 0.05 off centre and its length 0.005; 0.06
  // leaves room for both.
  EXPECT_LT(engine::BoardDistance(Container(*b[2])->transform.position(), rest), 0.06f) << "back on its anchor";
}

TEST(SquashAndStretchTest, StretchesAlongAFallSquashesOnLandingAndSpringsBack) {
  TestHost host;
  Object* o = host.Create("container");
  auto* squash = o->AddComponent<SquashAndStretch>();
  host.Frames(1);
  for (int i = 0; i < 10; ++i) {
    o->transform.SetPosition({0, -0.15f * static_cast<float>(i), 0});  // 9 units a second, downwards
    host.Frames(1);
  }
  engine::Vec3 falling = o->transform.localScale();
  EXPECT_GT(falling.y, 1.05f) << "longer along the fall";
  EXPECT_LT(falling.x, 0.97f) << "thinner across it";
  EXPECT_LE(falling.y, 1.25f);

  // Starts above the largest stretch of 1.25, so the first reading replaces it. The lowest value
  // is kept because the squash comes and goes while the object stands still.
  float flattest = 2;
  for (int i = 0; i < 20; ++i) {
    host.Frames(1);
    flattest = std::min(flattest, o->transform.localScale().y);
  }
  EXPECT_LT(flattest, 0.97f) << "squashed on landing";
  EXPECT_GE(flattest, 0.8f);
  host.Seconds(2);
  EXPECT_NEAR(o->transform.localScale().x, 1, 0.01f);
  EXPECT_NEAR(o->transform.localScale().y, 1, 0.01f);

  squash->Configure({.landEffect = false});
  for (int i = 0; i < 10; ++i) {
    o->transform.SetPosition({0, -2 - 0.15f * static_cast<float>(i), 0});
    host.Frames(1);
  }
  // One frame without a move: the stop is where a squash would begin.
  host.Frames(1);
  EXPECT_GE(o->transform.localScale().y, 1) << "no squash when stopping is not asked for";
}

TEST(SquashAndStretchTest, AfterRestingItStillSeesAParentsMoveAndAnAnimationsScale) {
  TestHost host;
  Object* tile = host.Create("tile");
  Object* o = host.Create("container", tile);
  o->AddComponent<SquashAndStretch>();
  host.Seconds(1);
  ASSERT_EQ(o->transform.localScale(), engine::Vec3(1, 1, 1));

  for (int i = 1; i <= 5; ++i) {
    // The container's local position does not change here, so the effect has to follow its
    // movement in the world.
    tile->transform.SetPosition({0, -0.15f * static_cast<float>(i), 0});
    host.Frames(1);
  }
  EXPECT_GT(o->transform.localScale().y, 1.05f) << "the fall of the tile it hangs in";
  host.Seconds(2);
  ASSERT_NEAR(o->transform.localScale().y, 1, 1e-6f);

  // Set from outside while the effect rests, so it must become the new base; writing the old one
  // back would return the scale to 1.
  o->transform.SetLocalScale(0.5f);
  host.Frames(1);
  EXPECT_EQ(o->transform.localScale(), engine::Vec3(0.5f, 0.5f, 0.5f)) << "kept, not undone";
  for (int i = 1; i <= 5; ++i) {
    // The height stays at -0.75, where the fall ended, so the motion is purely sideways and
    // stretches x.
    tile->transform.SetPosition({0.15f * static_cast<float>(i), -0.75f, 0});
    host.Frames(1);
  }
  EXPECT_GT(o->transform.localScale().x, 0.5f) << "stretched from the new base";
}

TEST(SquashAndStretchTest, MultipliesTheScaleAnAnimationSets) {
  TestHost host;
  Object* o = host.Create("container");
  o->AddComponent<SquashAndStretch>();
  host.Frames(1);
  o->transform.SetLocalScale(0.5f);  // as "Collect" would, between frames
  for (int i = 0; i < 5; ++i) {
    o->transform.SetPosition({0.15f * static_cast<float>(i), 0, 0});
    host.Frames(1);
  }
  EXPECT_GT(o->transform.localScale().x, 0.5f);
  // The stretch stops at 1.25 times the base: 0.5 x 1.25 = 0.625, plus a little for rounding.
  EXPECT_LT(o->transform.localScale().x, 0.5f * 1.25f + 1e-4f);
  EXPECT_EQ(o->transform.localScale().z, 0.5f);
}

}  // namespace
}  // namespace pourfall
