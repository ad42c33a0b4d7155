/*
 * Drives the hand object with a queued pointer press and release and checks the result after one
 * frame each: it stands at the pointer's world position, a fixed distance in front of the main
 * camera, and its animator's isClicking flag matches the held pointer.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "tutorials/UIAdHand.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "TutorialFixture.h"

namespace pourfall::testing {
namespace {

TEST_F(TutorialFixture, AdHandFollowsThePointerAndPressesWhileItIsHeld) {
  StartLevel();
  engine::Object* o = e().CreateObject("AdHand");
  auto* animator = o->AddComponent<engine::Animator>();
  o->AddComponent<UIAdHand>();
  const engine::Vec2 world{1.5f, -2};
  e().input().QueuePointerDownAt(world);
  host.Frames(1);
  const engine::Vec3 at = o->transform.position();
  EXPECT_NEAR(at.x, world.x, 1e-4f);
  EXPECT_NEAR(at.y, world.y, 1e-4f);
  // Depth comes from the camera, not from the pointer, which has only x and y.
  EXPECT_NEAR(at.z, e().mainCamera()->transform().position().z + UIAdHand::kDistanceFromCamera, 1e-4f);
  EXPECT_TRUE(animator->GetBool("isClicking"));
  e().input().QueuePointerUpAt(world);
  host.Frames(1);
  EXPECT_FALSE(animator->GetBool("isClicking"));
}

}  // namespace
}  // namespace pourfall::testing
