/*
 * Checks coroutines run by the engine: when they resume, in what order, and what stops them. A
 * routine is started on a component and runs at once to its first co_await; later parts run as the
 * host steps frames. The bodies note frame numbers or names through pointers, and the tests
 * compare those notes with the frames of 1/60 s that have passed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/TestHost.h"

namespace engine {
namespace {

using testing::TestHost;

// Needs no behaviour of its own; it only gives the routines a component to belong to.
struct Owner : Component {};

Routine WaitThenNote(float seconds, bool unscaled, std::vector<uint64_t>* frames) {
  if (unscaled) {
    co_await WaitUnscaled(seconds);
  } else {
    co_await Wait(seconds);
  }
  frames->push_back(Engine::Current().time().frameCount());
}

class RoutineTest : public ::testing::Test {
 protected:
  TestHost host;
  Owner* owner = host.Create("owner")->AddComponent<Owner>();
  std::vector<uint64_t> frames;
};

TEST_F(RoutineTest, FirstStepRunsAtOnce) {
  bool ran = false;
  // Data goes in as parameters, here and in the later bodies, because a coroutine copies its
  // parameters into its own state but leaves a lambda's captures in the lambda object.
  auto body = [](bool* flag) -> Routine {
    *flag = true;
    co_await NextFrame();
  };
  owner->StartRoutine(body(&ran));
  EXPECT_TRUE(ran);
}

TEST_F(RoutineTest, WaitsDoNotDriftOverManyFrames) {
  owner->StartRoutine(WaitThenNote(1.5f, false, &frames));
  // One frame short of 1.5 * 60 = 90, so resuming early fails as well as resuming late.
  host.Frames(89);
  EXPECT_TRUE(frames.empty());
  host.Frames(1);
  EXPECT_EQ(frames, (std::vector<uint64_t>{90})) << "ninety 1/60 s frames make 1.5 s";
}

TEST_F(RoutineTest, ZeroWaitAndNextFrameResumeOnALaterFrame) {
  auto body = [](std::vector<uint64_t>* out) -> Routine {
    out->push_back(Engine::Current().time().frameCount());
    co_await Wait(0);
    out->push_back(Engine::Current().time().frameCount());
    co_await NextFrame();
    out->push_back(Engine::Current().time().frameCount());
  };
  host.Frames(1);
  owner->StartRoutine(body(&frames));
  host.Frames(3);
  // The start notes frame 1 at once. Even a wait of 0 gives up the current frame, so the second
  // note is from frame 2, and NextFrame leads to frame 3.
  EXPECT_EQ(frames, (std::vector<uint64_t>{1, 2, 3}));
}

TEST_F(RoutineTest, GameTimeWaitsStandStillWhilePausedButUnscaledOnesRun) {
  owner->StartRoutine(WaitThenNote(0.5f, false, &frames));
  owner->StartRoutine(WaitThenNote(0.5f, true, &frames));
  host.time().SetTimeScale(0);
  host.Seconds(2);
  // Only the unscaled wait has run out, after 30 frames. The pause lasts 120 frames, and the other
  // wait then needs its full 30, ending at 150.
  EXPECT_EQ(frames, (std::vector<uint64_t>{30}));
  host.time().SetTimeScale(1);
  host.Seconds(0.5);
  EXPECT_EQ(frames, (std::vector<uint64_t>{30, 150}));
}

TEST_F(RoutineTest, ResumeInTheOrderTheySuspended) {
  std::vector<std::string> order;
  auto body = [](std::vector<std::string>* out, std::string name, float wait) -> Routine {
    co_await Wait(wait);
    out->push_back(name);
  };
  owner->StartRoutine(body(&order, "first", 0.1f));
  owner->StartRoutine(body(&order, "second", 0.05f));
  owner->StartRoutine(body(&order, "third", 0.1f));
  host.Seconds(0.2);
  // The shorter wait ends first; the two of equal length keep the order in which they were
  // started.
  EXPECT_EQ(order, (std::vector<std::string>{"second", "first", "third"}));

  order.clear();
  owner->StartRoutine(body(&order, "a", 0));
  owner->StartRoutine(body(&order, "b", 0));
  host.Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
}

TEST_F(RoutineTest, WaitingForAnotherRoutineResumesWhenItEnds) {
  auto inner = [](std::vector<std::string>* log) -> Routine {
    co_await Wait(0.5f);
    log->push_back("inner done");
  };
  // innerBody is taken by value, so the callable lives in the outer routine's state across the
  // suension.
  auto outer = [](Owner* self, std::vector<std::string>* log, decltype(inner) innerBody) -> Routine {
    RoutineHandle h = self->StartRoutine(innerBody(log));
    co_await h;
    log->push_back("outer resumed at " + std::to_string(Engine::Current().time().frameCount()));
  };
  std::vector<std::string> log;
  owner->StartRoutine(outer(owner, &log, inner));
  host.Seconds(1);
  // The waiter resumes in frame 30, the same frame in which the inner routine ends, not one later.
  EXPECT_EQ(log, (std::vector<std::string>{"inner done", "outer resumed at 30"}));

  // Awaiting a routine that already ended does not suspend.
  auto quick = []() -> Routine { co_return; };
  // Runs to its end inside StartRoutine, so the handle is already finished when it is returned.
  RoutineHandle done = owner->StartRoutine(quick());
  EXPECT_FALSE(done.IsRunning());
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDestroyedOrDeactivatedButNotWhenDisabled) {
  auto forever = [](int* ticks) -> Routine {
    for (;;) {
      ++*ticks;
      co_await NextFrame();
    }
  };
  int ticks = 0;
  RoutineHandle h = owner->StartRoutine(forever(&ticks));
  owner->SetEnabled(false);
  host.Frames(2);
  // One tick at the start and one for each of the two frames.
  EXPECT_EQ(ticks, 3) << "a disabled component's routines go on";
  EXPECT_TRUE(h.IsRunning());

  owner->object().SetActive(false);
  // Deactivation stops the routine at once, without waiting for a frame to end.
  EXPECT_FALSE(h.IsRunning());
  host.Frames(2);
  EXPECT_EQ(ticks, 3);

  owner->object().SetActive(true);
  // An empty Routine is accepted and gives a handle that is not running.
  EXPECT_FALSE(owner->StartRoutine(Routine()).IsRunning());
  RoutineHandle again = owner->StartRoutine(forever(&ticks));
  host.engine().Destroy(&owner->object());
  host.Frames(1);
  EXPECT_FALSE(again.IsRunning());
  EXPECT_EQ(host.engine().scheduler().runningCount(), 0u);
}

// A suspended routine's locals are destroyed when it is stopped.
TEST_F(RoutineTest, StoppingASuspendedRoutineReleasesItsState) {
  auto holder = [](std::shared_ptr<int> held) -> Routine {
    co_await Wait(100);
    (void)held;
  };
  auto token = std::make_shared<int>(1);
  RoutineHandle h = owner->StartRoutine(holder(token));
  // One reference is the test's own, the other is the copy kept in the suspended routine.
  EXPECT_EQ(token.use_count(), 2);
  owner->StopRoutine(h);
  EXPECT_EQ(token.use_count(), 1);
}

TEST_F(RoutineTest, ARoutineMayDeactivateItsOwnObject) {
  auto selfStop = [](Owner* self, int* after) -> Routine {
    co_await NextFrame();
    // The routine is executing here, so its state cannot be destroyed yet; the stop takes effect
    // at the next co_await, leaving `after` at 1.
    self->object().SetActive(false);
    ++*after;  // runs to the next wait, then ends
    co_await NextFrame();
    ++*after;
  };
  int after = 0;
  owner->StartRoutine(selfStop(owner, &after));
  host.Frames(3);
  EXPECT_EQ(after, 1);
}

TEST_F(RoutineTest, WaiterOfAStoppedRoutineGoesOn) {
  Owner* other = host.Create("other")->AddComponent<Owner>();
  auto longWait = []() -> Routine { co_await Wait(100); };
  RoutineHandle target = other->StartRoutine(longWait());
  auto waiter = [](RoutineHandle t, bool* resumed) -> Routine {
    co_await t;
    *resumed = true;
  };
  bool resumed = false;
  owner->StartRoutine(waiter(target, &resumed));
  host.engine().Destroy(&other->object());
  // The target is stopped at the end of the first frame, and the second gives the waiter a frame
  // to resume in, long before the 100 s are over.
  host.Frames(2);
  EXPECT_TRUE(resumed);
}

}  // namespace
}  // namespace engine
