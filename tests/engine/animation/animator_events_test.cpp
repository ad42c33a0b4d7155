/*
 * Pins down when animation events reach an object's components, and what a handler may do to the
 * animator that is calling it. Listeners append what they hear to a journal owned by the fixture,
 * and the tests compare its contents after stepping a TestHost by chosen frames or seconds. Small
 * controllers place events at known times, so the expected lists follow from the step lengths. The
 * handler tests share one scenario and differ in a Reaction, which acts in the middle of a frame
 * that still has a second event due.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/testing/TestHost.h"

namespace engine {
namespace {

using testing::TestHost;

// Writes every animation event its object hears into a shared journal, and
// runs an optional reaction to it.
struct Listener : Component {
  Listener(std::vector<std::string>& journal, std::string tag = "") : journal(journal), tag(std::move(tag)) {}
  void OnAnimationEvent(std::string_view name) override {
    // Recorded before the reaction runs, so the event shows in the journal whatever the reaction
    // then does to the object or its animator.
    journal.push_back(tag + std::string(name));
    if (react) react(*this, name);
  }
  // A reference, so the vector must outlive the listener.
  std::vector<std::string>& journal;
  std::string tag;
  std::function<void(Listener&, std::string_view)> react;
};

std::shared_ptr<AnimatorController> CollectController() {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Idle", 1.0f).Loop();
  // The event sits exactly at the state's end, and with no Loop or Next the state then holds
  // there. That makes this controller fit to show both that the last instant is not missed and
  // that holding on it does not repeat it.
  c->AddState("Collect", 0.35f).Event(0.35f, "TakeDamageForAnimator");
  c->AddTransitionFromAny("Collect").OnTrigger("Collect");
  return c;
}

class AnimatorEventsTest : public ::testing::Test {
 protected:
  std::vector<std::string> journal;  // outlives the host, whose teardown may still report
  TestHost host;
};

TEST_F(AnimatorEventsTest, EndEventFiresOnceAndItsHandlerMayDestroyTheObject) {
  auto controller = CollectController();
  Object* bottle = host.Create("bottle");
  auto* animator = bottle->AddComponent<Animator>(controller);
  auto* listener = bottle->AddComponent<Listener>(journal);
  bottle->AddComponent<Listener>(journal, "late:");
  listener->react = [](Listener& self, std::string_view) { self.engine().Destroy(&self.object()); };
  // The raw pointers dangle once the object is destroyed, so the checks after that go through
  // these references, which turn false instead.
  Ref<Object> bottleRef(bottle);
  Ref<Animator> animatorRef(animator);

  animator->SetTrigger("Collect");
  host.Seconds(0.3);
  EXPECT_TRUE(journal.empty());

  host.Seconds(0.1);
  EXPECT_EQ(journal, (std::vector<std::string>{"TakeDamageForAnimator", "late:TakeDamageForAnimator"}))
      << "the rest of the object still hears the event after destruction was asked for";
  EXPECT_FALSE(bottleRef);
  EXPECT_FALSE(animatorRef);
  EXPECT_EQ(host.engine().animation().animatorCount(), 0u);
  host.Frames(5);
  EXPECT_EQ(journal.size(), 2u);
}

TEST_F(AnimatorEventsTest, HeldEndDoesNotRefire) {
  Object* bottle = host.Create("bottle");
  auto* animator = bottle->AddComponent<Animator>(CollectController());
  bottle->AddComponent<Listener>(journal);
  animator->SetTrigger("Collect");
  host.Seconds(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"TakeDamageForAnimator"}));

  // Collect is still the current state here, so this also shows that a transition from any state
  // may re-enter the state it leads to.
  animator->SetTrigger("Collect");
  host.Seconds(1);
  EXPECT_EQ(journal.size(), 2u) << "entering the state again fires it again";
}

TEST_F(AnimatorEventsTest, OneLargeStepFiresEveryPassedEventInOrder) {
  auto c = std::make_shared<AnimatorController>();
  // Events are added out of time order on purpose: "a" at 0.1 must come before "b" at 0.2, while
  // "end" and "end2" share a time and keep the order they were added in.
  c->AddState("Pop", 0.3f).Event(0.2f, "b").Event(0.1f, "a").Event(0.3f, "end").Event(0.3f, "end2").Next("Rest");
  c->AddState("Rest", 0.5f).Event(0, "rest").Event(0.4f, "late");
  Object* o = host.Create("o");
  o->AddComponent<Animator>(c);
  o->AddComponent<Listener>(journal);

  host.Frames(1, 0.5);
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "end", "end2", "rest"}))
      << "the leftover 0.2 s runs on in the next state";
  // Rest was left at 0.2 s, so this frame takes it to 0.45 s, past "late" at 0.4.
  host.Frames(1, 0.25);
  EXPECT_EQ(journal.back(), "late");
}

TEST_F(AnimatorEventsTest, LoopFiresItsEventsOncePerPass) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Shimmer", 0.1f).Loop().Event(0, "start").Event(0.05f, "mid");
  Object* o = host.Create("o");
  o->AddComponent<Animator>(c);
  o->AddComponent<Listener>(journal);

  host.Frames(60);  // 1 s: ten passes, and the eleventh begins on the last frame
  auto count = [&](const char* name) { return std::count(journal.begin(), journal.end(), name); };
  EXPECT_EQ(count("mid"), 10);
  EXPECT_EQ(count("start"), 11);

  journal.clear();
  // Starting from about the beginning of a pass, 0.32 s crosses the mid-points at 0.05, 0.15 and
  // 0.25; the next, at 0.35, is out of reach.
  host.Frames(1, 0.32);
  EXPECT_EQ(count("mid"), 3) << "a long frame still passes every mid-point";
}

TEST_F(AnimatorEventsTest, AnimatorsAdvanceInTheOrderTheyWereEnabled) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Tick", 0.1f).Loop().Event(0.05f, "tick");
  Object* first = host.Create("first");
  auto* firstAnimator = first->AddComponent<Animator>(c);
  first->AddComponent<Listener>(journal, "first:");
  Object* second = host.Create("second");
  second->AddComponent<Animator>(c);
  second->AddComponent<Listener>(journal, "second:");

  host.Seconds(0.1);
  EXPECT_EQ(journal, (std::vector<std::string>{"first:tick", "second:tick"}));
  journal.clear();
  // Switching off and on again puts the animator behind the others, so the order follows the
  // latest enabling and not creation.
  firstAnimator->SetEnabled(false);
  firstAnimator->SetEnabled(true);
  host.Seconds(0.1);
  EXPECT_EQ(journal, (std::vector<std::string>{"second:tick", "first:tick"}));
}

TEST_F(AnimatorEventsTest, OnlyEnabledComponentsHearEvents) {
  Object* o = host.Create("o");
  auto* animator = o->AddComponent<Animator>(CollectController());
  o->AddComponent<Listener>(journal, "on:");
  o->AddComponent<Listener>(journal, "off:")->SetEnabled(false);
  // An event stays with the animator's own object and is not passed down to children, so this
  // enabled listener must stay silent.
  Object* child = host.Create("child", o);
  child->AddComponent<Listener>(journal, "child:");
  animator->SetTrigger("Collect");
  host.Seconds(0.5);
  EXPECT_EQ(journal, (std::vector<std::string>{"on:TakeDamageForAnimator"}));
}

// What a handler does to the animator that called it, and how things stand after.
struct Reaction {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  // Runs inside the delivery of "hit", while "after", due at the same moment, is still waiting.
  std::function<void(Listener&, Animator&)> act;
  std::function<void(const std::vector<std::string>&, Animator&)> check;
};
// Found by GoogleTest when it prints the parameter; without it a failure would show the struct's
// raw bytes.
void PrintTo(const Reaction& r, std::ostream* os) { *os << r.name; }

class HandlerReactionTest : public AnimatorEventsTest, public ::testing::WithParamInterface<Reaction> {};

TEST_P(HandlerReactionTest, IsSafe) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Idle", 1.0f).Loop();
  c->AddState("Hit", 0.2f).Event(0.1f, "hit").Event(0.1f, "after").Event(0.15f, "later");
  c->AddState("Other", 0.5f);
  c->AddTransitionFromAny("Hit").OnTrigger("Hit");
  Object* o = host.Create("o");
  auto* animator = o->AddComponent<Animator>(std::move(c));  // the animator holds the only reference
  auto* listener = o->AddComponent<Listener>(journal);
  const Reaction& reaction = GetParam();
  listener->react = [&reaction, animator](Listener& self, std::string_view name) {
    // Only "hit" triggers the action, so "after" and "later" just show what still arrives.
    if (name == "hit") reaction.act(self, *animator);
  };

  animator->SetTrigger("Hit");
  // An ordinary frame first lets the trigger move Idle to Hit, so the long frame below starts at
  // or near the beginning of Hit and stops short of "later" at 0.15.
  host.Frames(1);
  host.Frames(1, 0.12);  // passes "hit" and "after" in one frame
  // Undisturbed, the first of these frames passes "later"; the others give a wrongly repeated or
  // late event time to show up.
  host.Frames(3, 0.1);
  reaction.check(journal, *animator);
}

INSTANTIATE_TEST_SUITE_P(
    Animator, HandlerReactionTest,
    ::testing::Values(Reaction{"DisablesTheAnimator", [](Listener&, Animator& a) { a.SetEnabled(false); },
                               [](const std::vector<std::string>& j, Animator& a) {
                                 EXPECT_EQ(j, (std::vector<std::string>{"hit"})) << "a disabled animator sends no more";
                                 EXPECT_TRUE(a.IsInState("Hit"));
                               }},
                      Reaction{"PlaysAnotherState", [](Listener&, Animator& a) { a.Play("Other"); },
                               [](const std::vector<std::string>& j, Animator& a) {
                                 // Play takes effect at once: "after" is dropped although the same
                                 // frame had already reached its time.
                                 EXPECT_EQ(j, (std::vector<std::string>{"hit"})) << "the old state's events stop";
                                 EXPECT_TRUE(a.IsInState("Other"));
                               }},
                      Reaction{"SetsATrigger", [](Listener&, Animator& a) { a.SetTrigger("Hit"); },
                               [](const std::vector<std::string>& j, Animator&) {
                                 // A trigger set in a handler waits for the next frame, so "after"
                                 // still arrives. The long frame and the three that follow give
                                 // four pairs, and each restart keeps Hit from reaching "later".
                                 EXPECT_EQ(j, (std::vector<std::string>{"hit", "after", "hit", "after", "hit", "after",
                                                                        "hit", "after"}))
                                     << "each later frame restarts Hit and passes its first events again";
                               }},
                      Reaction{"AddsComponents",
                               [](Listener& self, Animator&) {
                                 // The loop keeps using the listener while its object gains
                                 // components, so adding them must not move the existing ones in
                                 // memory.
                                 for (int i = 0; i < 8; ++i) self.object().AddComponent<Listener>(self.journal, "new:");
                               },
                               [](const std::vector<std::string>& j, Animator&) {
                                 // The newcomers do not hear the "hit" under way: 1 + 9 + 9 = 19.
                                 ASSERT_EQ(j.size(), 19u) << "hit; after and later, each heard by nine";
                                 EXPECT_EQ(j[1], "after");
                                 EXPECT_EQ(j[2], "new:after") << "components added meanwhile hear the next event";
                               }},
                      Reaction{"ReplacesTheController",
                               [](Listener&, Animator& a) {
                                 auto next = std::make_shared<AnimatorController>();
                                 next->AddState("Fresh", 1.0f);
                                 // Lets go of the old controller while one of its events is still
                                 // being handled, and the test keeps no reference to it.
                                 a.controller = next;
                               },
                               [](const std::vector<std::string>& j, Animator& a) {
                                 EXPECT_EQ(j, (std::vector<std::string>{"hit"}));
                                 // The new controller starts in its first state without a trigger
                                 // or a call to Play.
                                 EXPECT_TRUE(a.IsInState("Fresh"));
                               }}),
    [](const ::testing::TestParamInfo<Reaction>& info) { return info.param.name; });

TEST_F(AnimatorEventsTest, AnimatorDisabledByItsHandlerLeavesTheOthersTheirTurn) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Tick", 0.1f).Loop().Event(0.05f, "tick");
  for (const char* tag : {"a:", "b:", "c:"}) {
    Object* o = host.Create(tag);
    o->AddComponent<Animator>(c);
    o->AddComponent<Listener>(journal, tag)->react = [](Listener& self, std::string_view) {
      // Takes the first animator out while the engine is going through them; if the rest moved up
      // a place unnoticed, "b:" would lose its turn.
      if (self.tag == "a:") self.GetComponent<Animator>()->SetEnabled(false);
    };
  }
  host.Seconds(0.1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:tick", "b:tick", "c:tick"}));
  // A disabled animator is not counted, though its object still exists.
  EXPECT_EQ(host.engine().animation().animatorCount(), 2u);
}

TEST_F(AnimatorEventsTest, HandlerMayDestroyAnotherAnimatorsObject) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Tick", 0.1f).Loop().Event(0.05f, "tick");
  Object* first = host.Create("first");
  first->AddComponent<Animator>(c);
  auto* killer = first->AddComponent<Listener>(journal, "first:");
  Object* second = host.Create("second");
  second->AddComponent<Animator>(c);
  second->AddComponent<Listener>(journal, "second:");
  Ref<Object> secondRef(second);
  // Holds a reference and not a raw pointer because it runs again in the second pass, when the
  // object is already gone. Destroy is then called with what the dead reference gives, and must
  // accept it.
  killer->react = [secondRef](Listener& self, std::string_view) { self.engine().Destroy(secondRef.get()); };

  host.Seconds(0.1);
  EXPECT_EQ(journal, (std::vector<std::string>{"first:tick", "second:tick"})) << "it goes at the end of the frame";
  EXPECT_FALSE(secondRef);
  host.Seconds(0.1);
  // The survivor goes on ticking after its neighbour was removed.
  EXPECT_EQ(journal.back(), "first:tick");
}

}  // namespace
}  // namespace engine
