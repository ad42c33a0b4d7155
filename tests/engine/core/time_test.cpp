/*
 * Drives a TestHost clock by frames or seconds and checks scaled time, unscaled time and the
 * number of fixed steps. StepCounter counts the steps, and tests reset it after a warm-up so that
 * only the frames of interest count.
 */
#include <gtest/gtest.h>

#include "engine/testing/TestHost.h"

namespace engine {
namespace {

using testing::TestHost;

struct StepCounter : Component {
  int steps = 0;
  void OnFixedStep() override { ++steps; }
};

TEST(TimeTest, GameTimeFollowsTheScaleAndUnscaledTimeDoesNot) {
  TestHost host;
  host.Seconds(1);
  host.time().SetTimeScale(0.5f);
  host.Seconds(1);
  EXPECT_NEAR(host.time().timeExact(), 1.5, 1e-9);
  EXPECT_NEAR(host.time().unscaledTimeExact(), 2.0, 1e-9);
  // The last frame lasted 1/60 s, halved by the scale.
  EXPECT_FLOAT_EQ(host.time().deltaTime(), static_cast<float>(0.5 / 60));
  EXPECT_EQ(host.time().frameCount(), 120u);
}

TEST(TimeTest, FixedStepsFollowAccumulatedGameTime) {
  TestHost host;
  auto* counter = host.Create("c")->AddComponent<StepCounter>();
  host.Frames(1, 0.05);
  EXPECT_EQ(counter->steps, 2) << "a long frame runs several steps; 0.01 s is carried over";
  // The carried 0.01 s plus this 0.01 s fills exactly one more 0.02 s step.
  host.Frames(1, 0.01);
  EXPECT_EQ(counter->steps, 3);

  counter->steps = 0;
  host.Seconds(1);
  EXPECT_EQ(counter->steps, 50) << "0.02 s steps in one second of 1/60 s frames";
}

TEST(TimeTest, NoStepRunsWhilePausedOrWithAZeroStep) {
  TestHost host;
  auto* counter = host.Create("c")->AddComponent<StepCounter>();
  host.Frames(1);
  counter->steps = 0;
  host.time().SetTimeScale(0);
  host.Seconds(1);
  EXPECT_EQ(counter->steps, 0);

  host.time().SetTimeScale(1);
  host.time().SetFixedDeltaTime(0);
  host.Seconds(1);
  EXPECT_EQ(counter->steps, 0) << "a zero step is never looped on";
}

TEST(TimeTest, AStallDropsItsBacklogInsteadOfSpiralling) {
  TestHost host;
  auto* counter = host.Create("c")->AddComponent<StepCounter>();
  host.Frames(1);
  counter->steps = 0;
  host.Frames(1, 10.0);
  EXPECT_EQ(counter->steps, EngineOptions{}.maxFixedStepsPerFrame);
  counter->steps = 0;
  // Had the 10 s backlog been kept, this short frame would again run up to the limit instead of
  // one step.
  host.Frames(1, 0.02);
  EXPECT_EQ(counter->steps, 1);
}

}  // namespace
}  // namespace engine
