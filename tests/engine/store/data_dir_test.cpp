/*
 * Checks which folder the store picks from the environment. Each case sets or clears XDG_DATA_HOME
 * and HOME through a guard object, asks for the default folder and the store path, and compares
 * both with the expected text; the guards then put the old values back.
 */
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/store/DataDir.h"

namespace engine {
namespace {

// Sets or clears one variable for the test's life and puts it back after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied at once, since the string getenv returns may change when setenv runs.
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~ScopedEnv() { Set(old_ ? old_->c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Set(const char* value) {
    if (value != nullptr) {
      setenv(name_, value, 1);
    } else {
      unsetenv(name_);
    }
  }
  // Borrowed, so the name must outlive this object; the tests pass literals.
  const char* name_;
  // Without a value when the variable was unset, which the destructor must tell apart from set but
  // empty.
  std::optional<std::string> old_;
};

struct DataDirCase {
  const char* name;
  const char* xdgDataHome;  // nullptr: unset
  const char* home;
  const char* expected;
};

void PrintTo(const DataDirCase& c, std::ostream* os) { *os << c.name; }

class StoreDataDirTest : public testing::TestWithParam<DataDirCase> {};

TEST_P(StoreDataDirTest, FollowsXdgThenHomeThenWorkingFolder) {
  const DataDirCase& c = GetParam();
  // Both must be in place before DefaultDataDir() runs; they are undone in reverse order when the
  // test ends.
  ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
  ScopedEnv home("HOME", c.home);
  EXPECT_EQ(DefaultDataDir(), std::filesystem::path(c.expected));
  EXPECT_EQ(StorePath(DefaultDataDir()), std::filesystem::path(c.expected) / "player.db");
}

INSTANTIATE_TEST_SUITE_P(
    Env, StoreDataDirTest,
    testing::Values(DataDirCase{"Xdg", "/data/xdg", "/home/ann", "/data/xdg/pourfall"},
                    DataDirCase{"XdgWithTrailingSlash", "/data/xdg/", "/home/ann", "/data/xdg/pourfall"},
                    DataDirCase{"XdgEmpty", "", "/home/ann", "/home/ann/.local/share/pourfall"},
                    DataDirCase{"XdgRelativeIsIgnored", "data", "/home/ann", "/home/ann/.local/share/pourfall"},
                    DataDirCase{"HomeOnly", nullptr, "/home/ann", "/home/ann/.local/share/pourfall"},
                    DataDirCase{"HomeEmpty", nullptr, "", "./pourfall-data"},
                    DataDirCase{"Neither", nullptr, nullptr, "./pourfall-data"}),
    [](const testing::TestParamInfo<DataDirCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
