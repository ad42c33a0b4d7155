/*
 * Places an orthographic camera at (1, 2, -10) and checks that it registers as the main camera and
 * converts points between world, viewport and screen in both directions.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/testing/TestHost.h"

namespace engine {
namespace {

using testing::TestHost;

class CameraTest : public ::testing::Test {
 protected:
  TestHost host;
  // The initialiser uses host, so host has to be declared before it: members are built in the
  // order of declaration.
  Camera* camera = [this] {
    Object* o = host.Create("camera");
    o->transform.SetPosition({1, 2, -10});
    auto* c = o->AddComponent<Camera>();
    c->orthographicSize = 6.4f;
    return c;
  }();
};

TEST_F(CameraTest, BecomesTheMainCameraWhileEnabled) {
  EXPECT_EQ(host.engine().mainCamera(), camera);
  camera->SetEnabled(false);
  EXPECT_EQ(host.engine().mainCamera(), nullptr);
}

TEST_F(CameraTest, MapsTheViewToTheScreen) {
  // 720 x 1280 at size 6.4: 100 pixels per unit, the camera at the centre.
  Vec3 centre = camera->WorldToScreenPoint({1, 2, 0});
  EXPECT_NEAR(centre.x, 360, 1e-3);
  EXPECT_NEAR(centre.y, 640, 1e-3);
  // Half the height is 6.4 units and half the width is 360 / 100 = 3.6, so the lower left corner
  // lies that far from the camera.
  Vec3 corner = camera->ViewportToWorldPoint({0, 0, 10});
  EXPECT_NEAR(corner.x, 1 - 3.6f, 1e-4);
  EXPECT_NEAR(corner.y, 2 - 6.4f, 1e-4);
  EXPECT_NEAR(corner.z, 0, 1e-4) << "viewport z is the distance in front of the camera";
  Vec3 up = camera->WorldToScreenPoint({1, 3, 0});
  EXPECT_NEAR(up.y, 740, 1e-3) << "screen y grows upwards";
}

TEST_F(CameraTest, ConversionsRoundTrip) {
  for (Vec3 w : {Vec3{0, 0, 0}, Vec3{-3.5f, 7.25f, 0}, Vec3{4, -1, 0}}) {
    Vec3 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(w));
    EXPECT_NEAR(back.x, w.x, 1e-4);
    EXPECT_NEAR(back.y, w.y, 1e-4);
    Vec3 viaViewport = camera->ViewportToWorldPoint(camera->WorldToViewportPoint(w));
    EXPECT_NEAR(viaViewport.x, w.x, 1e-4);
    EXPECT_NEAR(viaViewport.y, w.y, 1e-4);
  }
  host.engine().SetScreenSize(1600, 900);
  Vec3 edge = camera->ViewportToWorldPoint({1, 0.5f, 0});
  // Evaluated from the left in floats, so 1600 / 900 is never cut to 1: half the width is 11.38
  // and the edge is at 12.38.
  EXPECT_NEAR(edge.x, 1 + 6.4f * 1600 / 900, 1e-3) << "a wide screen shows more of the world sideways";
}

}  // namespace
}  // namespace engine
