/*
 * Feeds pointer and key events to a TestHost and checks which components hear them, in what order
 * and in which frame. The fixture sets up a camera, and its tiles pair a box collider with a
 * component that writes callbacks to a shared log, so most tests compare entries such as
 * "down:near". Queued events take effect when a frame runs: first starts come before presses, and
 * a press is logged before the hover of the same frame. Tests that care about one callback clear
 * the log first or look at its front entry.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/testing/TestHost.h"

namespace engine {
namespace {

using testing::TestHost;

struct PressLog : Component {
  // Borrowed: the vector must outlive the component.
  std::vector<std::string>* log = nullptr;
  explicit PressLog(std::vector<std::string>* l) : log(l) {}
  void OnPointerDown() override { log->push_back("down:" + object().name); }
  void OnPointerOver() override { log->push_back("over:" + object().name); }
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Object* cam = host.Create("camera");
    // Objects with a smaller z are nearer to this camera, which is what decides between
    // overlapping tiles below.
    cam->transform.SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 6.4f;
  }
  Object* Tile(const std::string& name, Vec3 at) {
    Object* o = host.Create(name);
    o->transform.SetPosition(at);
    o->AddComponent<BoxCollider2D>();
    o->AddComponent<PressLog>(&log);
    return o;
  }
  // Declared before host so that it is destroyed after it; the components in host point at this
  // vector.
  std::vector<std::string> log;
  TestHost host;
};

TEST_F(InputTest, APressReachesTheNearestColliderUnderThePointer) {
  Tile("far", {0, 0, 1});
  // The unit box around x = 0.2 spans -0.3 to 0.7, so it covers the pointer at 0.1 just as "far"
  // does, and z = -1 beats z = 1.
  Tile("near", {0.2f, 0, -1});
  Tile("elsewhere", {3, 0, 0});
  host.PressAt({0.1f, 0.1f});
  EXPECT_EQ(log, (std::vector<std::string>{"down:near", "over:near"}));
  EXPECT_TRUE(host.engine().input().pointerDown());
  EXPECT_TRUE(host.engine().input().pointerUp()) << "press and release in one frame";
  EXPECT_FALSE(host.engine().input().pointerHeld());
}

TEST_F(InputTest, IgnoreRaycastDisabledAndInactiveCollidersAreSkippedTriggersAreNot) {
  // The farthest of the four, so it can get the press only if all three nearer tiles are passed
  // over.
  Tile("below", {0, 0, 5});
  Tile("ignored", {0, 0, -3})->SetLayer(Layers::kIgnoreRaycast);
  Tile("disabled", {0, 0, -2})->GetComponent<BoxCollider2D>()->SetEnabled(false);
  Tile("inactive", {0, 0, -1})->SetActive(false);
  host.PressAt({0, 0});
  EXPECT_EQ(log.front(), "down:below");

  log.clear();
  Tile("trigger", {0, 0, 0})->GetComponent<BoxCollider2D>()->SetTrigger(true);
  host.PressAt({0, 0});
  EXPECT_EQ(log.front(), "down:trigger");
}

TEST_F(InputTest, AnInterceptorTakesThePressFromTheWorld) {
  Tile("tile", {0, 0, 0});
  bool taken = false;
  // The lambda returns the value of the assignment, true, which claims the press.
  int id = host.engine().input().AddPressInterceptor([&](Vec2) { return taken = true; });
  host.PressAt({0, 0});
  EXPECT_TRUE(taken);
  // Claiming a press does not hide the pointer: the hover still reaches the tile.
  EXPECT_EQ(log, (std::vector<std::string>{"over:tile"}));
  host.engine().input().RemovePressInterceptor(id);
  log.clear();
  host.PressAt({0, 0});
  EXPECT_EQ(log.front(), "down:tile");
}

// Logs its first start as well, and may make a tile under the pointer when pressed.
struct StartAndPressLog : PressLog {
  using PressLog::PressLog;
  // May be empty; the tile made during the first press has none.
  std::function<void()> onPress;
  void OnStart() override { log->push_back("start:" + object().name); }
  void OnPointerDown() override {
    PressLog::OnPointerDown();
    // Emptied before it is called, so a second press on the same object cannot run it again.
    if (onPress) std::exchange(onPress, nullptr)();
  }
};

TEST_F(InputTest, APressReachesOnlyComponentsThatHaveStarted) {
  Object* first = host.Create("first");
  first->AddComponent<BoxCollider2D>();
  auto* logger = first->AddComponent<StartAndPressLog>(&log);
  // The first press makes a nearer tile under the pointer; a second press in
  // the same frame finds it, though it has not started yet.
  logger->onPress = [&] {
    Object* made = host.Create("made");
    made->transform.SetPosition({0, 0, -1});
    made->AddComponent<BoxCollider2D>();
    made->AddComponent<StartAndPressLog>(&log);
  };
  Input& in = host.engine().input();
  // The queue takes screen points, so the world origin is converted once and reused for all three
  // events.
  Vec2 screen = in.WorldToScreen({0, 0, 0});
  in.QueuePointerDown(screen);
  in.QueuePointerUp(screen);
  in.QueuePointerDown(screen);
  host.Frames(1);
  // There is no "over" entry either: the nearest tile is now "made", and "first" behind it does
  // not get the event in its place.
  EXPECT_EQ(log, (std::vector<std::string>{"start:first", "down:first"}))
      << "the first frame's press comes after the first starts; the tile made meanwhile hears nothing";
  log.clear();
  host.PressAt({0, 0});
  EXPECT_EQ(log, (std::vector<std::string>{"start:made", "down:made", "over:made"}));
}

TEST_F(InputTest, KeysAreDownForOneFrameAndHeldUntilReleased) {
  Input& in = host.engine().input();
  in.QueueKeyDown(keys::kSpace);
  host.Frames(1);
  EXPECT_TRUE(in.keyDown(keys::kSpace));
  EXPECT_TRUE(in.keyHeld(keys::kSpace));
  host.Frames(1);
  EXPECT_FALSE(in.keyDown(keys::kSpace));
  EXPECT_TRUE(in.keyHeld(keys::kSpace));
  in.QueueKeyUp(keys::kSpace);
  host.Frames(1);
  EXPECT_TRUE(in.keyUp(keys::kSpace));
  EXPECT_FALSE(in.keyHeld(keys::kSpace));
}

TEST_F(InputTest, ScreenAndWorldPointsMatchThroughTheMainCamera) {
  Input& in = host.engine().input();
  Vec2 screen = in.WorldToScreen({1, 2, 0});
  // A size of 6.4 is half the view's height, 12.8 units. At 100 pixels per unit around a centre of
  // (360, 640), the point (1, 2) lands on 360 + 100 and 640 + 200.
  EXPECT_NEAR(screen.x, 460, 1e-3);
  EXPECT_NEAR(screen.y, 840, 1e-3);
  in.QueuePointerMove(screen);
  // The queued move reaches pointerWorldPosition when a frame runs.
  host.Frames(1);
  EXPECT_NEAR(in.pointerWorldPosition().x, 1, 1e-4);
  EXPECT_NEAR(in.pointerWorldPosition().y, 2, 1e-4);
}

// A camera fitted to the board when it first starts, as the game's is.
struct ZoomOnStart : Component {
  // Half the fixture's 6.4, so a given screen point now lies half as far from the centre in world
  // units.
  void OnStart() override { object().GetComponent<Camera>()->orthographicSize = 3.2f; }
};

TEST_F(InputTest, ATapAimedAtAWorldPointLandsThereWhenTheFramesStartsMoveTheCamera) {
  // Mixing the two zooms misses this tile: converted at 6.4 and read back at 3.2, the aim (2, 4)
  // becomes (1, 2), where nothing is; the other way round it becomes (4, 8), where "beside" is.
  Tile("aimed", {2, 4, 0});
  Tile("beside", {4, 8, 0});
  host.Frames(1);
  host.engine().mainCamera()->object().AddComponent<ZoomOnStart>();
  // Queued before the frame whose first starts zoom the camera in.
  host.engine().input().QueueTapAt({2, 4});
  host.Frames(1);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "down:aimed");
}

// The object under a resting pointer is looked up again only when something
// there changed; each of these changes must still move the hover.
TEST_F(InputTest, TheHoverFollowsEveryChangeUnderARestingPointer) {
  Object* a = Tile("a", {0, 0, 0});
  Object* b = Tile("b", {3, 0, -1});
  host.engine().input().QueuePointerMoveAt({0.1f, 0.1f});
  host.Frames(1);
  struct Case {
    const char* change;
    std::function<void()> apply;
    // Null means that nothing is hovered.
    const char* hovered;
  };
  // The cases run in order and build on each other's scene. The last but one destroys a, so no
  // later case may use it.
  const Case cases[] = {
      {"another collider slides over it",
       [&] {
         b->transform.SetPosition({0.3f, 0, -1});
       },
       "over:b"},
      {"that one is disabled", [&] { b->GetComponent<BoxCollider2D>()->SetEnabled(false); }, "over:a"},
      {"it is enabled again", [&] { b->GetComponent<BoxCollider2D>()->SetEnabled(true); }, "over:b"},
      {"it leaves for the ignored layer", [&] { b->SetLayer(Layers::kIgnoreRaycast); }, "over:a"},
      {"it comes back", [&] { b->SetLayer(Layers::kDefault); }, "over:b"},
      {"the one below comes nearer",
       [&] {
         a->transform.SetPosition({0, 0, -2});
       },
       "over:a"},
      {"that one shrinks away",
       [&] {
         // The box now spans -0.05 to 0.05 and no longer covers the pointer at 0.1, though it is
         // still the nearer one.
         a->GetComponent<BoxCollider2D>()->SetSize({0.1f, 0.1f});
       },
       "over:b"},
      {"that one grows back",
       [&] {
         a->GetComponent<BoxCollider2D>()->SetSize({1, 1});
       },
       "over:a"},
      {"the nearer one goes", [&] { host.engine().Destroy(a); }, "over:b"},
      {"the pointer moves off",
       [&] {
         host.engine().input().QueuePointerMoveAt({-3, 0});
       },
       nullptr},
  };
  for (const Case& c : cases) {
    c.apply();
    host.Frames(1);  // the change takes effect (a destruction at the end of this frame)
    log.clear();
    host.Frames(2);
    const std::vector<std::string> want =
        c.hovered ? std::vector<std::string>{c.hovered, c.hovered} : std::vector<std::string>{};
    EXPECT_EQ(log, want) << c.change;
  }
}

}  // namespace
}  // namespace engine
