/*
 * Checks that destruction is a request carried out at the end of a frame, for objects, their
 * children and single components. The tests hold Ref handles, which turn false once their target
 * is gone, and step a TestHost frame by frame to see when that happens. Raw pointers are used only
 * while their target still exists.
 */
#include <gtest/gtest.h>

#include "engine/testing/TestHost.h"

namespace engine {
namespace {

using testing::TestHost;

struct Marker : Component {
  int value = 7;
};

// Reads its partner during its own destruction, as a handler reacting to a
// blast of the same frame would.
struct Reader : Component {
  Ref<Marker> partner;
  int seen = -1;
  int* out = nullptr;
  // `out` must be set before the object is destroyed. A partner already gone would give -1, which
  // the test can tell from Marker's 7.
  void OnDestroy() override { *out = partner ? partner->value : -1; }
};

TEST(DestructionTest, ObjectStaysPresentUntilTheEndOfTheFrame) {
  TestHost host;
  Object* o = host.Create("tile");
  auto* m = o->AddComponent<Marker>();
  Ref<Object> ref(o);
  Ref<Marker> mref(m);

  host.engine().Destroy(o);
  EXPECT_TRUE(ref);
  EXPECT_TRUE(o->destroyRequested());
  EXPECT_EQ(host.engine().FindObjectOfType<Marker>(), m) << "still found by type searches";

  host.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(mref) << "components go with their object";
  EXPECT_EQ(host.engine().FindObjectOfType<Marker>(), nullptr);
}

TEST(DestructionTest, ChildrenGoWithTheirParent) {
  TestHost host;
  Object* parent = host.Create("parent");
  Ref<Object> child(host.Create("child", parent));
  Ref<Object> grandchild(host.Create("grandchild", child.get()));
  host.engine().Destroy(parent);
  // The grandchild is already doomed through its parent, so this second request must not destroy
  // it again.
  host.engine().Destroy(grandchild.get());  // twice in one batch is fine
  host.Frames(1);
  EXPECT_FALSE(child);
  EXPECT_FALSE(grandchild);
  EXPECT_EQ(host.engine().objectCount(), 0u);
}

TEST(DestructionTest, DestroyedChildLeavesItsParent) {
  TestHost host;
  Object* parent = host.Create("parent");
  Object* child = host.Create("child", parent);
  host.engine().Destroy(child);
  host.Frames(1);
  EXPECT_TRUE(parent->children().empty());
}

TEST(DestructionTest, DelayIsCountedInGameTime) {
  TestHost host;
  Ref<Object> o(host.Create("o"));
  host.engine().Destroy(o.get(), 1.0f);
  EXPECT_FALSE(o->destroyRequested() && !o);
  host.Seconds(0.5);
  host.engine().time().SetTimeScale(0);
  host.Seconds(5);
  // Only the first 0.5 s, 30 frames of 1/60 s, counts so far; the 5 s at time scale 0 add nothing.
  // The 29 frames below bring it to 59, and one more completes the second.
  EXPECT_TRUE(o) << "paused game time does not run the delay out";
  host.engine().time().SetTimeScale(1);
  host.Frames(29);
  EXPECT_TRUE(o);
  host.Frames(1);
  EXPECT_FALSE(o) << "gone at the end of the frame in which 1 s has passed";
}

TEST(DestructionTest, ObjectsOfTheSameBatchCanStillBeReadDuringDestruction) {
  TestHost host;
  int seen = 0;
  Object* a = host.Create("a");
  Object* b = host.Create("b");
  auto* reader = a->AddComponent<Reader>();
  reader->out = &seen;
  reader->partner = b->AddComponent<Marker>();
  host.engine().Destroy(b);  // b is asked first but a reads it while going
  host.engine().Destroy(a);
  host.Frames(1);
  // Getting 7 shows that the batch runs its OnDestroy steps before any Ref into it goes empty,
  // even though b was requested first.
  EXPECT_EQ(seen, 7);
}

TEST(DestructionTest, RemovingAComponentRunsItsStepsAtTheEndOfTheFrame) {
  TestHost host;
  Object* o = host.Create("o");
  Ref<Marker> m(o->AddComponent<Marker>());
  host.engine().Destroy(m.get());
  EXPECT_EQ(o->GetComponent<Marker>(), m.get());
  host.Frames(1);
  EXPECT_FALSE(m);
  EXPECT_EQ(o->GetComponent<Marker>(), nullptr);
  EXPECT_TRUE(Ref<Object>(o)) << "the object stays";
}

TEST(DestructionTest, RefsCompareByIdentity) {
  TestHost host;
  Object* o = host.Create("o");
  Ref<Object> a(o), b(o), empty;
  EXPECT_EQ(a, b);
  EXPECT_FALSE(a == empty);
  host.engine().Destroy(o);
  host.Frames(1);
  // The comparison looks at the live target, so a stale Ref equals one that was never set.
  EXPECT_EQ(a, empty) << "a destroyed target reads as empty";
}

}  // namespace
}  // namespace engine
