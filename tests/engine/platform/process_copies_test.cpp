#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <vector>

#include "engine/platform/ProcessCopies.h"

namespace engine {
namespace {

// A copy that would run for ever is ended with the group: nothing of it is
// left behind, not even an unreaped child.
TEST(ProcessCopiesTest, CopiesStillRunningEndWithTheGroup) {
  ASSERT_TRUE(CanCopyProcess());
  {
    ProcessCopies copies;
    auto forever = [] {
      for (volatile bool on = true; on;) {
      }
      return std::string();
    };
    ASSERT_TRUE(copies.Start(7, forever, {.seconds = 600}));
    ASSERT_TRUE(copies.Start(8, [] { return std::string("done"); }, {}));
    // The quick one ends first, by its tag; the other is still running.
    std::vector<ProcessCopies::Ended> ended = copies.AwaitEnded();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].tag, 8u);
    EXPECT_EQ(ended[0].answer, "done");
    EXPECT_EQ(copies.running(), 1u);
  }
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

}  // namespace
}  // namespace engine
