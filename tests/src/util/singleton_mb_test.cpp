/*
 * Checks that a singleton lookup returns null when the scene has no instance, keeps returning the
 * first of two while warning once, and searches again after the held one is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/testing/TestHost.h"
#include "util/SingletonMB.h"

namespace pourfall {
namespace {

class TestManager : public SingletonMB<TestManager> {
 public:
  // Static, so the count can still be read after the component that raised it is gone.
  static inline int specificCalls = 0;

 protected:
  void OnDestroySpecific() override { ++specificCalls; }
};

TEST(SingletonMBTest, FindsTheInstanceOnceAndWarnsAboutASecondOnlyOnTheFirstLookup) {
  engine::testing::TestHost host;
  // This null must not be remembered, or the lookups after the managers are created would fail.
  EXPECT_EQ(TestManager::Instance(), nullptr);
  auto* first = host.Create("first")->AddComponent<TestManager>();
  host.Create("second")->AddComponent<TestManager>();

  EXPECT_EQ(TestManager::Instance(), first);
  EXPECT_EQ(TestManager::Instance(), first);
  EXPECT_EQ(host.log().Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(host.log().Contains(engine::LogLevel::Warning,
                                  "There is more than one manager of this type in this scene : "
                                  "pourfall::(anonymous namespace)::TestManager"));

  TestManager::SetActive(false);
  EXPECT_FALSE(first->object().activeSelf());

  TestManager::specificCalls = 0;
  host.engine().Destroy(&first->object());
  // The frame lets the requested destruction finish before the hook count is read.
  host.Frames(1);
  EXPECT_EQ(TestManager::specificCalls, 1);
  EXPECT_NE(TestManager::Instance(), nullptr) << "the next lookup finds the other one";
}

}  // namespace
}  // namespace pourfall
