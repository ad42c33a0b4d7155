#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <box2d/b2_world.h>

#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"
#include "engine/testing/TestHost.h"

namespace engine {
namespace {

using testing::TestHost;

// Writes down every collision its object hears, with the frame it came in.
class Recorder : public Component, public CollisionListener2D {
 public:
  struct Heard {
    std::string other;
    bool insideStep;
  };
  std::vector<Heard> heard;
  std::function<void(Collider2D&)> onHit;

  void OnCollisionEnter2D(Collider2D& other) override {
    // Box2D's world is locked while it steps; a delivery must come after.
    heard.push_back({other.object().name, engine().physics().world().IsLocked()});
    if (onHit) onHit(other);
  }
};

class ContactTest : public ::testing::Test {
 protected:
  // A 1 x 1 box falling from just above the floor's top at y = 0.
  Object* Faller(const std::string& name, float x, bool trigger = false) {
    Object* o = host.Create(name);
    o->transform.SetPosition({x, 0.7f, 0});
    o->AddComponent<BoxCollider2D>()->SetTrigger(trigger);
    o->AddComponent<Rigidbody2D>();
    return o;
  }
  Object* Floor() {
    Object* o = host.Create("floor");
    o->transform.SetPosition({0, -0.5f, 0});
    o->AddComponent<BoxCollider2D>()->SetSize({10, 1});
    return o;
  }

  TestHost host;
};

TEST_F(ContactTest, BothPartiesHearOneCollisionAfterTheStep) {
  Object* floor = Floor();
  Object* box = Faller("box", 0);
  auto* onFloor = floor->AddComponent<Recorder>();
  auto* onBox = box->AddComponent<Recorder>();
  host.Frames(60);  // lands and rests: the contact begins once
  ASSERT_EQ(onBox->heard.size(), 1u);
  ASSERT_EQ(onFloor->heard.size(), 1u);
  EXPECT_EQ(onBox->heard[0].other, "floor");
  EXPECT_EQ(onFloor->heard[0].other, "box");
  EXPECT_FALSE(onBox->heard[0].insideStep);
}

TEST_F(ContactTest, TriggersAndDisabledListenersHearNothing) {
  Object* floor = Floor();
  auto* onFloor = floor->AddComponent<Recorder>();
  auto* onGhost = Faller("ghost", -3, /*trigger=*/true)->AddComponent<Recorder>();
  auto* onMuted = Faller("muted", 3)->AddComponent<Recorder>();
  onMuted->SetEnabled(false);
  host.Frames(60);
  EXPECT_TRUE(onGhost->heard.empty()) << "a trigger senses, it does not collide";
  EXPECT_TRUE(onMuted->heard.empty());
  ASSERT_EQ(onFloor->heard.size(), 1u) << "the floor still hears the solid box";
  EXPECT_EQ(onFloor->heard[0].other, "muted");
}

TEST_F(ContactTest, HandlersMayDestroyAndAddWhileContactsAreDelivered) {
  Object* floor = Floor();
  Ref<Object> left = Faller("left", -2);
  Ref<Object> right = Faller("right", 2);
  auto* onFloor = floor->AddComponent<Recorder>();
  auto* second = floor->AddComponent<Recorder>();
  // The first listener destroys what hit it and grows its own object's
  // component list mid-delivery; the second must still hear safely.
  onFloor->onHit = [&](Collider2D& other) {
    host.engine().Destroy(&other.object());
    floor->AddComponent<Recorder>();
  };
  host.Frames(60);
  EXPECT_EQ(onFloor->heard.size(), 2u);
  EXPECT_EQ(second->heard.size(), 2u);
  EXPECT_FALSE(left);
  EXPECT_FALSE(right);
}

TEST_F(ContactTest, AListenerSwitchedOffByAnEarlierOneIsSkipped) {
  Object* floor = Floor();
  Object* box = Faller("box", 0);
  auto* onFloor = floor->AddComponent<Recorder>();
  auto* onBox = box->AddComponent<Recorder>();
  // Whichever party hears first switches the other off before its turn.
  onFloor->onHit = [&](Collider2D&) { onBox->SetEnabled(false); };
  onBox->onHit = [&](Collider2D&) { onFloor->SetEnabled(false); };
  host.Frames(60);
  EXPECT_EQ(onFloor->heard.size() + onBox->heard.size(), 1u);
}

// Animations scale colliders every step; the resized shape must reach the
// broadphase, or a growing body would pass through what it now covers.
TEST_F(ContactTest, AColliderGrowingByScaleMeetsWhatItNowCovers) {
  // The ball has no body of its own, so nothing but the resize moves its box.
  Object* wall = host.Create("wall");
  wall->transform.SetPosition({2, 0, 0});
  wall->AddComponent<BoxCollider2D>();  // its near face at x = 1.5
  wall->AddComponent<Rigidbody2D>()->SetGravityScale(0);
  Object* ball = host.Create("ball");
  ball->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
  auto* heard = ball->AddComponent<Recorder>();
  host.Frames(2);
  ASSERT_TRUE(heard->heard.empty());
  for (int step = 1; step <= 30 && heard->heard.empty(); ++step) {
    ball->transform.SetLocalScale(1 + 0.1f * static_cast<float>(step));  // radius 0.55 .. 2
    host.Frames(1);
  }
  ASSERT_EQ(heard->heard.size(), 1u);
  EXPECT_EQ(heard->heard[0].other, "wall");
  EXPECT_GT(ball->transform.localScale().x, 2.9f) << "met only once its radius passed 1.5";
  EXPECT_LT(ball->transform.localScale().x, 3.3f);
}

}  // namespace
}  // namespace engine
