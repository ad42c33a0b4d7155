#include <gtest/gtest.h>

#include <cmath>

#include "effects/FractureExplosion.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/TestHost.h"

namespace pourfall {
namespace {

using engine::Vec2;
using engine::Vec3;
using engine::testing::TestHost;

// With a body of mass 1 an impulse reads back at once as its velocity.
TEST(ExplosionForceTest, OutwardImpulseFallsOffWithDistanceAndUpAlwaysApplies) {
  struct Case {
    Vec3 piece;
    float radius;
    Vec2 velocity;
  };
  const Case cases[] = {
      {{0, 0, 0}, 5, {0, 0.5f}},      // at the origin: only up
      {{2.5f, 0, 0}, 5, {1, 0.5f}},   // half way: half of 2
      {{0, -1, 0}, 5, {0, 0.5f - 1.6f}},
      {{5, 0, 0}, 5, {0, 0.5f}},      // at the radius: nothing outward
      {{8, 0, 0}, 5, {0, 0.5f}},      // beyond it: nothing, not a pull
      {{3, 0, 4}, 5, {0, 0.5f}},      // 5 away in 3D, though 3 on the board
      {{1, 0, 0}, 0, {0, 0.5f}},      // no radius: no outward push, no NaN
  };
  for (const Case& c : cases) {
    TestHost host;
    engine::Object* o = host.Create("piece");
    o->transform.SetPosition(c.piece);
    auto* rb = o->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    AddExplosionForce2D(*rb, 2, Vec2{0, 0}, c.radius, 0.5f);
    Vec2 v = rb->velocity();
    EXPECT_NEAR(v.x, c.velocity.x, 1e-4f) << c.piece.x << "," << c.piece.y << "," << c.piece.z << " r " << c.radius;
    EXPECT_NEAR(v.y, c.velocity.y, 1e-4f) << c.piece.x << "," << c.piece.y << "," << c.piece.z << " r " << c.radius;
  }
}

TEST(FractureExplosionTest, PiecesFlyOffAloneAndGoAfterTheirLifetime) {
  TestHost host;
  engine::Object* vase = host.Create("vase");
  vase->transform.SetPosition({1, 1, 0});
  engine::Ref<engine::Object> left = host.Create("left", vase), right = host.Create("right", vase);
  left->transform.SetLocalPosition({-1, 0, 0});
  right->transform.SetLocalPosition({1, 0, 0});
  auto* fracture = vase->AddComponent<FractureExplosion>();
  fracture->forceVariation = 0;
  fracture->upwardsForce = 0.3f;
  engine::Ref<engine::Object> whole = vase;

  host.Frames(2);  // started, then the shattered object is gone
  EXPECT_FALSE(whole);
  ASSERT_TRUE(left && right);
  for (engine::Object* piece : {left.get(), right.get()}) {
    EXPECT_EQ(piece->parent(), nullptr);
    auto* rb = piece->GetComponent<engine::Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->mass(), 0.3f);
    EXPECT_FLOAT_EQ(rb->gravityScale(), 2);
  }
  // 1 away of a radius of 5: 0.8 of the force, over 0.3 kg, in opposite directions.
  EXPECT_LT(left->GetComponent<engine::Rigidbody2D>()->velocity().x, -2.0f);
  EXPECT_GT(right->GetComponent<engine::Rigidbody2D>()->velocity().x, 2.0f);
  host.Seconds(1.0);
  EXPECT_FALSE(left);
  EXPECT_FALSE(right);
}

}  // namespace
}  // namespace pourfall
