/*
 * Checks when the engine calls a service and how long the service lives. A service and a component
 * write into one shared Trace, so their relative order in a frame, a scene change and the engine's
 * teardown can be compared as a list of strings. The trace is held by reference and must outlive
 * the host.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/testing/TestHost.h"

namespace engine {
namespace {

using testing::TestHost;
using Trace = std::vector<std::string>;

// Notes each point of the frame it is stepped at.
class TracingService : public EngineService {
 public:
  explicit TracingService(Trace& trace) : trace_(trace) {}
  ~TracingService() override { trace_.push_back("service destroyed"); }
  void OnInput() override { trace_.push_back("input"); }
  void OnPhysicsStep(float) override { trace_.push_back("physics step"); }
  void OnAnimate(float) override { trace_.push_back("animate"); }
  void OnRender() override { trace_.push_back("render"); }
  void OnFrameEnd() override { trace_.push_back("frame end"); }
  void OnSceneLoaded() override { trace_.push_back("scene loaded"); }

 private:
  Trace& trace_;
};

class TracingComponent : public Component {
 public:
  explicit TracingComponent(Trace& trace) : trace_(trace) {}
  void OnFixedStep() override { trace_.push_back("fixed step"); }
  void OnUpdate() override { trace_.push_back("update"); }
  void OnLateUpdate() override { trace_.push_back("late update"); }
  void OnDestroy() override {
    // Looks the service up at the moment of destruction, so the trace shows whether it was still
    // there for components to use.
    trace_.push_back(engine().FindService<TracingService>() ? "destroyed, service present" : "destroyed alone");
  }

 private:
  Trace& trace_;
};

TEST(EngineServiceTest, IsSteppedAtTheFramesNamedPointsAndOutlivesEveryObject) {
  Trace trace;
  {
    TestHost host;
    // With the fixed step as long as a frame, the measured frame holds exactly one fixed step and
    // one physics step.
    host.engine().time().SetFixedDeltaTime(static_cast<float>(TestHost::kStep));
    host.engine().AddService(std::make_unique<TracingService>(trace));
    host.Create("o")->AddComponent<TracingComponent>(trace);
    host.Frames(1);  // the component starts
    trace.clear();
    host.Frames(1);
    EXPECT_EQ(trace, (Trace{"input", "fixed step", "physics step", "update", "animate", "late update", "render",
                            "frame end"}));
    trace.clear();
    host.engine().RegisterScene("Next", nullptr);
    // The scene change destroys the old object but keeps the service, which hears of the new scene
    // only after that.
    host.engine().LoadSceneNow("Next");
    EXPECT_EQ(trace, (Trace{"destroyed, service present", "scene loaded"}));
    host.Create("p")->AddComponent<TracingComponent>(trace);
    // Cleared last, so what follows comes from the host's teardown at the closing brace.
    trace.clear();
  }
  EXPECT_EQ(trace, (Trace{"destroyed, service present", "service destroyed"}));
}

TEST(EngineServiceTest, AServiceIsFoundByItsTypeAndReplacedInPlace) {
  Trace first, second;
  TestHost host;
  EXPECT_EQ(host.engine().FindService<TracingService>(), nullptr);
  TracingService& a = host.engine().AddService(std::make_unique<TracingService>(first));
  EXPECT_EQ(host.engine().FindService<TracingService>(), &a);
  // Replacing destroys the old service at once, so the reference `a` is dead from here on.
  TracingService& b = host.engine().AddService(std::make_unique<TracingService>(second));
  EXPECT_EQ(first, Trace{"service destroyed"});
  EXPECT_EQ(host.engine().FindService<TracingService>(), &b);
  host.Frames(1);
  // The fixed step keeps its default here, and this single frame brings no physics step.
  EXPECT_EQ(second, (Trace{"input", "animate", "render", "frame end"}));
}

}  // namespace
}  // namespace engine
