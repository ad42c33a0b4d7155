/*
 * Checks that SingletonMB points Instance at the newest component and clears it only when that
 * component's own object is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/testing/TestHost.h"
#include "util/SingletonMB.h"

namespace pourfall {
namespace {

class TestManager : public SingletonMB<TestManager> {};

TEST(SingletonMBTest, TheNewestWinsAndGoesWithItsObject) {
  engine::testing::TestHost host;
  EXPECT_EQ(TestManager::Instance, nullptr);
  auto* first = host.Create("first")->AddComponent<TestManager>();
  EXPECT_EQ(TestManager::Instance, first);
  auto* second = host.Create("second")->AddComponent<TestManager>();
  EXPECT_EQ(TestManager::Instance, second);

  // The older object goes first, since a teardown that cleared Instance unconditionally would lose
  // the second manager here.
  host.engine().Destroy(&first->object());
  host.Frames(1);
  EXPECT_EQ(TestManager::Instance, second) << "an older one going leaves the newest";
  host.engine().Destroy(&second->object());
  host.Frames(1);
  EXPECT_EQ(TestManager::Instance, nullptr);
}

}  // namespace
}  // namespace pourfall
