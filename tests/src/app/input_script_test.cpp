#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/InputScript.h"

namespace pourfall {
namespace {

using ::testing::StartsWith;

struct ScriptCase {
  const char* name;
  std::string text;
  std::string error;  // the whole message, or its start when it ends in "..."
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class InputScriptErrorTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(InputScriptErrorTest, IsNamedNeverThrown) {
  const ScriptCase& c = GetParam();
  InputScriptResult r = ParseInputScript(c.text, "taps.json");
  EXPECT_TRUE(r.taps.empty());
  std::string_view expected = c.error;
  if (expected.size() > 3 && expected.substr(expected.size() - 3) == "...") {
    EXPECT_THAT(r.error, StartsWith(std::string(expected.substr(0, expected.size() - 3))));
  } else {
    EXPECT_EQ(r.error, expected);
  }
}

std::string Nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

INSTANTIATE_TEST_SUITE_P(
    Scripts, InputScriptErrorTest,
    ::testing::Values(
        ScriptCase{"NumberBeyondADouble", R"([{"t": 1e309, "tap": [0, 0]}])",
                   "taps.json: (root): malformed JSON: number overflow parsing '1e309'..."},
        ScriptCase{"NestedTooDeep", Nested(300000), "taps.json: /0/0/0/0/0/0/0/0/..."},
        ScriptCase{"RepeatedKey", R"([{"t": 1, "t": 2, "tap": [0, 0]}])", "taps.json: /0/t: repeated key"},
        ScriptCase{"TimeBeyondADay", R"([{"t": 86400.5, "tap": [0, 0]}])",
                   "taps.json: /0/t: wants seconds of game time from 0 to 86400"},
        ScriptCase{"TimeOfAYearThenNone", R"([{"t": 1e9, "tap": [0, 0]}])",
                   "taps.json: /0/t: wants seconds of game time from 0 to 86400"},
        ScriptCase{"PointBeyondAFloat", R"([{"t": 1, "tap": [1e300, 0]}])",
                   "taps.json: /0/tap/0: wants a number from -1e+06 to 1e+06"},
        ScriptCase{"ControlCharacterInAKey", "[{\"t\": 1, \"tap\": [0, 0], \"\\u0000\\u001b\": 1}]",
                   "taps.json: /0/\\u0000\\u001b: unknown field"},
        ScriptCase{"LongKeyIsShortened", "[{\"t\": 1, \"tap\": [0, 0], \"" + std::string(5000, 'k') + "\": 1}]",
                   "taps.json: /0/" + std::string(117, 'k') + "\u2026: unknown field"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputScriptTest, ADayOfTapsIsRead) {
  InputScriptResult r = ParseInputScript(R"([{"t": 0, "tap": [-1e6, 0]}, {"t": 86400, "tap": [3, 1e6]}])", "taps.json");
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.taps.size(), 2u);
}

TEST(InputScriptTest, FilesLargerThanTheLimitAreNotRead) {
  std::filesystem::path file = std::filesystem::temp_directory_path() / "pourfall-input-script-test.json";
  std::string text = "[]";
  text.resize(4 * 1024 * 1024 + 1, ' ');
  std::ofstream(file, std::ios::binary) << text;
  InputScriptResult r = LoadInputScript(file);
  std::filesystem::remove(file);
  EXPECT_EQ(r.error, file.string() + ": larger than 4 MiB");
  EXPECT_TRUE(r.taps.empty());
  // Without an end.
  EXPECT_EQ(LoadInputScript("/dev/zero").error, "/dev/zero: larger than 4 MiB");
}

}  // namespace
}  // namespace pourfall
