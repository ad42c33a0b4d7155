/*
 * Tests how the engine keeps track of components: the order in which it finds and updates them as
 * others are removed, and the casts that tell their classes apart. Counter writes its object's
 * name to a shared list at each update, so the order of calls can be compared as plain strings.
 * Found reads the order through a type query and OneFrame through a real frame, and the two have
 * to agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentCast.h"
#include "engine/testing/TestHost.h"

namespace engine {
namespace {

using testing::TestHost;

// Counts its updates and late updates under its object's name.
class Counter : public Component {
 public:
  explicit Counter(std::vector<std::string>& heard) : heard_(heard) {}
  void OnUpdate() override { heard_.push_back(object().name); }
  // The apostrophe marks the late update, so both passes can share one list.
  void OnLateUpdate() override { heard_.push_back(object().name + "'"); }

 private:
  std::vector<std::string>& heard_;
};
class Quiet : public Component {};
// Derives from Quiet, not straight from Component, to give the casts a class that answers to two
// types.
class QuieterStill : public Quiet {};

class ComponentListsTest : public ::testing::Test {
 protected:
  std::vector<std::string> Found() {
    std::vector<std::string> names;
    for (Counter* c : host.engine().FindObjectsOfType<Counter>()) names.push_back(c->object().name);
    return names;
  }
  std::vector<std::string> OneFrame() {
    heard.clear();
    host.Frames(1);
    return heard;
  }

  // Declared before the host and so destroyed after it: the components hold a reference to this
  // vector.
  std::vector<std::string> heard;
  TestHost host;
};

// Removals leave the lists in creation order over frames, whether or not a
// frame packs them, and a component removed after a packing is still the one
// that goes.
TEST_F(ComponentListsTest, RemovalsKeepOrderAcrossPackings) {
  std::vector<Object*> objects;
  std::vector<Counter*> counters;
  for (int i = 0; i < 8; ++i) {
    objects.push_back(host.Create(std::to_string(i)));
    // Each object also gets a Quiet, so there are components of another class between the
    // Counters.
    objects.back()->AddComponent<Quiet>();
    counters.push_back(objects.back()->AddComponent<Counter>(heard));
  }
  host.Frames(1);

  // Removes the Counter alone; object 1 and its Quiet live on. The next line removes a whole
  // object with both components.
  host.engine().Destroy(counters[1]);
  host.engine().Destroy(objects[6]);
  host.Frames(1);
  EXPECT_EQ(Found(), (std::vector<std::string>{"0", "2", "3", "4", "5", "7"}));
  // The update pass runs over all the Counters before the first late update comes.
  EXPECT_EQ(OneFrame(), (std::vector<std::string>{"0", "2", "3", "4", "5", "7", "0'", "2'", "3'", "4'", "5'", "7'"}));

  for (int i : {0, 2, 3}) host.engine().Destroy(objects[i]);  // more than half gone: packed
  host.Frames(1);
  // Five of the eight Counters are gone by now, and the three left keep their order.
  EXPECT_EQ(Found(), (std::vector<std::string>{"4", "5", "7"}));

  objects.push_back(host.Create("8"));
  objects.back()->AddComponent<Counter>(heard);
  // Counter 5 now stands between 4 and 7, far from where it was created. Removal by an outdated
  // position would take out another one or none.
  host.engine().Destroy(counters[5]);
  host.Frames(1);
  EXPECT_EQ(Found(), (std::vector<std::string>{"4", "7", "8"}));
  EXPECT_EQ(OneFrame(), (std::vector<std::string>{"4", "7", "8", "4'", "7'", "8'"}));
  // Object 0 went with its Quiet, so the first one left belongs to object 1, which lost only its
  // Counter.
  EXPECT_EQ(host.engine().FindObjectOfType<Quiet>(), objects[1]->GetComponent<Quiet>());
}

TEST(ComponentCastTest, AnswersPerClassWhateverWasAskedBefore) {
  TestHost host;
  std::vector<std::string> heard;
  Object* o = host.Create("o");
  Component* quiet = o->AddComponent<Quiet>();
  Component* quieter = o->AddComponent<QuieterStill>();
  Component* counter = o->AddComponent<Counter>(heard);
  for (int round = 0; round < 2; ++round) {  // the second round reads remembered answers
    EXPECT_EQ(ComponentCast<Quiet>(quiet), quiet);
    // A derived component is found when its base is asked for. Asking a plain Quiet for
    // QuieterStill has to give null.
    EXPECT_EQ(ComponentCast<Quiet>(quieter), quieter);
    EXPECT_EQ(ComponentCast<Quiet>(counter), nullptr);
    EXPECT_EQ(ComponentCast<QuieterStill>(quiet), nullptr);
    EXPECT_EQ(ComponentCast<QuieterStill>(quieter), quieter);
    EXPECT_EQ(ComponentCast<Counter>(counter), counter);
    // The null pointer needs the cast to Component* so that it goes through the same call as the
    // others.
    EXPECT_EQ(ComponentCast<Counter>(static_cast<Component*>(nullptr)), nullptr);
  }
}

}  // namespace
}  // namespace engine
