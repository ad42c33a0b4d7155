/*
 * Pins down the order in which the engine calls a component's steps, and how transforms and
 * queries follow the object tree. A Recorder appends its tag and the step to a journal, and most
 * tests run a few frames and compare the journal with an exact list. Clearing it between phases
 * keeps each list short. What happens at once, as creation and enabling do, shows before a frame
 * is run; what is put off, as start and destruction are, shows after host.Frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/testing/TestHost.h"

namespace engine {
namespace {

using testing::TestHost;

// Records every step it goes through, with its own name.
class Recorder : public Component {
 public:
  // Keeps a reference to the journal, which must therefore outlive the component, down to its last
  // disable and destroy.
  Recorder(std::vector<std::string>& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnUpdate() override { Note("update"); }
  void OnLateUpdate() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }

 private:
  void Note(const char* step) { journal_.push_back(tag_ + ":" + step); }
  std::vector<std::string>& journal_;
  std::string tag_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  std::vector<std::string> journal;  // outlives the host, whose teardown still reports
  TestHost host;
};

TEST_F(LifecycleTest, StepsRunInOrderAcrossFrames) {
  Object* o = host.Create("o");
  o->AddComponent<Recorder>(journal, "a");
  // No frame has run yet: on an active object, AddComponent itself leads to both steps.
  EXPECT_EQ(journal, (std::vector<std::string>{"a:create", "a:enable"}));

  host.Frames(2);
  // Start comes once, ahead of the first update, and is not repeated in the second frame.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:update", "a:late", "a:update", "a:late"}));

  journal.clear();
  host.engine().Destroy(o);
  EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
  host.Frames(1);
  // The component still gets its update and late update in the frame that removes it. Disable
  // comes before destroy.
  EXPECT_EQ(journal, (std::vector<std::string>{"a:update", "a:late", "a:disable", "a:destroy"}));
}

// A component added during a frame is first started on the next one, and a
// template's whole tree is created, then enabled, before Instantiate returns.
class Spawner : public Component {
 public:
  Spawner(std::vector<std::string>& journal, Template t) : journal_(journal), template_(std::move(t)) {}
  void OnUpdate() override {
    // Spawns in the first update only, or the second frame would add another tree to the journal.
    if (spawned_) return;
    spawned_ = true;
    engine().Instantiate(template_, {1, 2, 0});
    // Written after Instantiate returns, so anything before it in the journal happened inside that
    // call.
    journal_.push_back("spawned");
  }

 private:
  std::vector<std::string>& journal_;
  Template template_;
  bool spawned_ = false;
};

TEST_F(LifecycleTest, TemplateTreeIsCreatedThenEnabledAndStartsNextFrame) {
  // The function builds the tree on a root the engine has already made. The recorders are added
  // before the engine creates and enables them, which is why both creates can come before the
  // first enable.
  Template pair{"pair", [this](Object& root) {
                  root.AddComponent<Recorder>(journal, "root");
                  Object* child = root.engine().CreateObject("child", &root);
                  child->AddComponent<Recorder>(journal, "child");
                }};
  Object* spawner = host.Create("spawner");
  spawner->AddComponent<Spawner>(journal, pair);

  host.Frames(1);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"root:create", "child:create", "root:enable", "child:enable", "spawned"}))
      << "no start, update or late update in the frame of creation";
  journal.clear();
  host.Frames(1);
  // Each step covers the whole tree before the next begins: both start before either is updated.
  EXPECT_EQ(journal, (std::vector<std::string>{"root:start", "child:start", "root:update", "child:update", "root:late",
                                               "child:late"}));
}

TEST_F(LifecycleTest, InstantiatePlacesTheRootInWorldSpaceUnderItsParent) {
  Object* parent = host.Create("parent");
  parent->transform.SetPosition({10, 0, 0});
  parent->transform.SetLocalScale(2);
  // A null build function gives a bare object. The position is meant in world space although a
  // parent is given.
  Object* o = host.engine().Instantiate(Template{"t", nullptr}, {11, 1, 0}, 90, parent);
  EXPECT_EQ(o->parent(), parent);
  EXPECT_FLOAT_EQ(o->transform.position().x, 11);
  EXPECT_FLOAT_EQ(o->transform.position().y, 1);
  // The parent sits at x = 10 with scale 2, so the world offset of 1 is stored as (11 - 10) / 2 =
  // 0.5.
  EXPECT_FLOAT_EQ(o->transform.localPosition().x, 0.5f);
  EXPECT_FLOAT_EQ(o->transform.rotation(), 90);
}

TEST_F(LifecycleTest, InactiveObjectsAreCreatedOnFirstActivation) {
  Object* o = host.Create("o");
  // Comes before AddComponent on purpose: on an active object the component would be created right
  // there.
  o->SetActive(false);
  o->AddComponent<Recorder>(journal, "a");
  host.Frames(2);
  EXPECT_TRUE(journal.empty());

  o->SetActive(true);
  // The delayed create and enable run inside SetActive, without waiting for a frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"a:create", "a:enable"}));
  journal.clear();
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:disable", "a:enable"})) << "created only once";
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivationEnablesThem) {
  Object* parent = host.Create("parent");
  Object* child = host.Create("child", parent);
  child->AddComponent<Recorder>(journal, "c");
  // Drops the create and enable from adding the component, so the list starts with the effect of
  // the parent.
  journal.clear();

  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own flag is left alone. That is how it comes back when the parent does, without
  // anyone remembering its state.
  EXPECT_TRUE(child->activeSelf());
  host.Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"c:disable"})) << "no start or update while inactive";

  parent->SetActive(true);
  host.Frames(1);
  // Start comes only now, as no frame ran while the child was active before. There is no second
  // create.
  EXPECT_EQ(journal, (std::vector<std::string>{"c:disable", "c:enable", "c:start", "c:update", "c:late"}));
}

TEST_F(LifecycleTest, DisabledComponentIsNotUpdatedAndStartsWhenEnabled) {
  Object* o = host.Create("o");
  auto* r = o->AddComponent<Recorder>(journal, "a");
  // Disabled before its first frame, so start is still owed and has to follow once the component
  // is enabled again.
  r->SetEnabled(false);
  host.Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:create", "a:enable", "a:disable"}));
  journal.clear();
  r->SetEnabled(true);
  host.Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:enable", "a:start", "a:update", "a:late"}));
}

TEST_F(LifecycleTest, UpdatesFollowCreationOrder) {
  for (const char* tag : {"x", "y", "z"}) host.Create(tag)->AddComponent<Recorder>(journal, tag);
  host.Frames(1);
  // The first frame also holds the three starts; clearing it leaves a plain frame to compare.
  journal.clear();
  host.Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"x:update", "y:update", "z:update", "x:late", "y:late", "z:late"}));
}

// Components without per-frame steps are passed over; removing some of them
// must not shift that knowledge onto the components that do have steps.
TEST_F(LifecycleTest, StepsStillReachEveryComponentAfterQuietOnesAreRemoved) {
  class Quiet : public Component {};
  std::vector<Object*> quiet;
  for (int i = 0; i < 3; ++i) quiet.push_back(host.Create("quiet" + std::to_string(i)));
  // Added before x, so the quiet components stand ahead of it and their removal moves it forward.
  for (Object* o : quiet) o->AddComponent<Quiet>();
  host.Create("x")->AddComponent<Recorder>(journal, "x");
  host.Frames(2);
  host.engine().Destroy(quiet[0]);
  // Taking out the first and the third leaves one quiet component in between, so those after it
  // move by different amounts.
  host.engine().Destroy(quiet[2]);
  host.Frames(1);
  host.Create("y")->AddComponent<Recorder>(journal, "y");
  // Gives y its start, so the frame compared below holds updates alone. y was added after the
  // removal and has to be placed correctly as well.
  host.Frames(1);
  journal.clear();
  host.Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"x:update", "y:update", "x:late", "y:late"}));
}

TEST_F(LifecycleTest, ASleepingComponentMissesItsStepsUntilWokenAndRejoinsInCreationOrder) {
  std::vector<Recorder*> r;
  for (const char* tag : {"x", "y", "z"}) r.push_back(host.Create(tag)->AddComponent<Recorder>(journal, tag));
  host.Frames(1);
  // Two neighbours sleep, and z behind them must still get its steps.
  r[0]->Sleep();
  r[1]->Sleep();
  journal.clear();
  host.Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"z:update", "z:late"}));
  // Woken in the reverse of creation order, so a list that simply appended woken components would
  // give z, y, x.
  r[1]->Wake();
  r[0]->Wake();
  journal.clear();
  host.Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"x:update", "y:update", "z:update", "x:late", "y:late", "z:late"}));

  // Disabled and enabled again while asleep, it still sleeps.
  r[2]->Sleep();
  journal.clear();
  r[2]->SetEnabled(false);
  // Both changes are noted at once, ahead of the frame. Enabling must not put the component back
  // among those being updated.
  r[2]->SetEnabled(true);
  host.Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"z:disable", "z:enable", "x:update", "y:update", "x:late", "y:late"}));
}

TEST_F(LifecycleTest, SleepingUntilMovedWakesOnAnyChangeOfTheWorldPose) {
  Object* root = host.Create("root");
  Object* mid = host.Create("mid", root);
  Object* leaf = host.Create("leaf", mid);
  Object* other = host.Create("other");
  auto* r = leaf->AddComponent<Recorder>(journal, "leaf");
  host.Frames(1);
  struct Case {
    const char* change;
    std::function<void()> apply;
    bool wakes;
  };
  // The cases run in order on the same objects. Once the leaf has moved to another parent, root is
  // no longer above it, which makes the last change an unrelated one.
  const Case cases[] = {
      {"its own scale", [&] { leaf->transform.SetLocalScale(2); }, true},
      {"a grandparent's position",
       [&] {
         root->transform.SetLocalPosition({1, 0, 0});
       },
       true},
      {"a parent's rotation", [&] { mid->transform.SetLocalRotation(30); }, true},
      {"another parent", [&] { leaf->SetParent(other); }, true},
      {"the same position again", [&] { leaf->transform.SetLocalPosition(leaf->transform.localPosition()); }, false},
      {"an unrelated object",
       [&] {
         root->transform.SetLocalPosition({5, 5, 0});
       },
       false},
  };
  for (const Case& c : cases) {
    // Stale when it falls asleep (moved since anyone read it): the next change still reaches it.
    mid->transform.SetLocalPosition(mid->transform.localPosition() + Vec3{0.5f, 0, 0});
    // Sleeps until the world pose of its object changes. The change may come from any ancestor,
    // not just from the object itself.
    r->SleepUntilMoved();
    c.apply();
    // Checked without running a frame: the change itself has to wake the component.
    EXPECT_EQ(r->asleep(), !c.wakes) << c.change;
    // The cases that should not wake it leave it asleep, so it is woken here before the next one.
    r->Wake();
  }
}

TEST_F(LifecycleTest, ComponentQueriesWalkTheHierarchy) {
  struct A : Component {};
  struct B : Component {};
  Object* root = host.Create("root");
  Object* mid = host.Create("mid", root);
  Object* leaf = host.Create("leaf", mid);
  auto* a = leaf->AddComponent<A>();
  auto* b = root->AddComponent<B>();

  EXPECT_EQ(root->GetComponentInChildren<A>(), a);
  EXPECT_EQ(leaf->GetComponentInParent<B>(), b);
  // The path is relative to the object and names each level, separated by slashes.
  EXPECT_EQ(root->FindChild("mid/leaf"), leaf);
  EXPECT_EQ(host.engine().FindObjectOfType<A>(), a);

  // The leaf's own flag stays set, but it is inactive through its parent. Queries then skip it
  // unless true is passed to include inactive objects.
  mid->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<A>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<A>(true), a);
  EXPECT_TRUE(host.engine().FindObjectsOfType<A>().empty());
  EXPECT_EQ(host.engine().FindObjectsOfType<A>(true).size(), 1u);
}

TEST_F(LifecycleTest, SetParentKeepsOrReplacesTheWorldPose) {
  Object* parent = host.Create("parent");
  parent->transform.SetPosition({5, 5, 0});
  parent->transform.SetLocalRotation(90);
  Object* o = host.Create("o");
  o->transform.SetPosition({6, 5, 0});

  // With true the world position stays and the local one is worked out anew: the offset (1, 0)
  // turned back by 90 degrees is (0, -1).
  o->SetParent(parent, true);
  EXPECT_NEAR(o->transform.position().x, 6, 1e-5);
  EXPECT_NEAR(o->transform.position().y, 5, 1e-5);
  EXPECT_NEAR(o->transform.localPosition().y, -1, 1e-5) << "rotated parent: world +x is local -y";

  Object* other = host.Create("other");
  other->transform.SetLocalPosition({1, 0, 0});
  // With false the local position stays, so the object moves in the world: (1, 0) turned by 90
  // degrees is (0, 1), and added to (5, 5) it gives (5, 6).
  other->SetParent(parent, false);
  EXPECT_NEAR(other->transform.position().x, 5, 1e-5);
  EXPECT_NEAR(other->transform.position().y, 6, 1e-5);
}

}  // namespace
}  // namespace engine
