/*
 * Covers input scripts from text to replay. A table of bad scripts fixes the error messages, which
 * name the file and the JSON path or byte at fault; other tests cover the accepted limits, the
 * file size cap and a save followed by a load. The last one plays a drag and a tap frame by frame
 * while a recorder follows, and the recording must equal the script that was played.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/InputScript.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestHost.h"

namespace pourfall {
namespace {

using ::testing::StartsWith;

struct ScriptCase {
  const char* name;
  // A std::string because some scripts hold a NUL byte. Those cases pass their length explicitly,
  // as a plain literal would end at the NUL.
  std::string text;
  std::string error;  // the whole message, or its start when it ends in "..."
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the fields;
// the text of NestedTooDeep alone is 600000 brackets.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class InputScriptErrorTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(InputScriptErrorTest, IsNamedNeverThrown) {
  const ScriptCase& c = GetParam();
  InputScriptResult r = ParseInputScript(c.text, "taps.json");
  // An error never comes with the taps read before it, so a caller can't replay half a script.
  EXPECT_TRUE(r.taps.empty());
  std::string_view expected = c.error;
  // The length is tested first, since size() - 3 would wrap around for a shorter message. A bare
  // "..." is compared as it stands, because as a prefix it would match anything.
  if (expected.size() > 3 && expected.substr(expected.size() - 3) == "...") {
    EXPECT_THAT(r.error, StartsWith(std::string(expected.substr(0, expected.size() - 3))));
  } else {
    EXPECT_EQ(r.error, expected);
  }
}

// Nested(2) is "[[]]". At the depth used below, a parser that recursed once per level could run
// out of stack.
std::string Nested(int depth) {
  return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

// Byte positions count from 0 and point past any white space: in "[...] []" the second list starts
// at 26, after the space at 25. Numbers fail in two ways: 1e309 doesn't fit a double and is
// malformed JSON, while 1e300 parses and then fails the coordinate range. A key of 5000 letters is
// cut to 117 plus a three-byte ellipsis, 120 bytes in all.
INSTANTIATE_TEST_SUITE_P(
    Scripts, InputScriptErrorTest,
    ::testing::Values(
        ScriptCase{"NumberBeyondADouble", R"([{"t": 1e309, "tap": [0, 0]}])",
                   "taps.json: (root): malformed JSON: number overflow parsing '1e309'..."},
        ScriptCase{"NotANumber", R"([{"t": NaN, "tap": [0, 0]}])", "taps.json: (root): malformed JSON: ..."},
        ScriptCase{"Infinity", R"([{"t": 1, "tap": [-Infinity, 0]}])", "taps.json: (root): malformed JSON: ..."},
        ScriptCase{"NegativeBeyondADouble", R"([{"t": 1, "drag": [[0, -1e400]]}])",
                   "taps.json: (root): malformed JSON: number overflow parsing '-1e400'..."},
        ScriptCase{"NulAndGarbageAfterTheList", std::string("[]\n\0{{{{", 8),
                   "taps.json: (root): text after the JSON value at byte 3: \"\\u0000{{{{\""},
        ScriptCase{"SecondListAfterTheList", R"([{"t": 1, "tap": [0, 0]}] [])",
                   "taps.json: (root): text after the JSON value at byte 26: \"[]\""},
        ScriptCase{"WordAfterTheList", "[\"]\\\"\"]\r\n x",
                   "taps.json: (root): text after the JSON value at byte 10: \"x\""},
        ScriptCase{"NulInsideTheList", std::string("[{\"t\": 1,\0 \"tap\": [0, 0]}]", 26),
                   "taps.json: (root): malformed JSON: a NUL byte at byte 9"},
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
        ScriptCase{"TapAndDragInOne", R"([{"t": 1, "tap": [0, 0], "drag": [[0, 0]]}])",
                   "taps.json: /0/drag: an input is a tap or a drag, not both"},
        ScriptCase{"NeitherTapNorDrag", R"([{"t": 1}])", "taps.json: /0/tap: missing (or a \"drag\")"},
        ScriptCase{"EmptyDrag", R"([{"t": 1, "drag": []}])",
                   "taps.json: /0/drag: wants 1 to 100000 world points [[x, y], ...]"},
        ScriptCase{"DragOfNumbers", R"([{"t": 1, "drag": [0, 0]}])",
                   "taps.json: /0/drag/0: wants a world point [x, y]"},
        ScriptCase{"DragPointBeyondAFloat", R"([{"t": 1, "drag": [[0, 0], [0, -1e40]]}])",
                   "taps.json: /0/drag/1/1: wants a number from -1e+06 to 1e+06"},
        ScriptCase{"LongKeyIsShortened", "[{\"t\": 1, \"tap\": [0, 0], \"" + std::string(5000, 'k') + "\": 1}]",
                   "taps.json: /0/" + std::string(117, 'k') + "\u2026: unknown field"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both ends of each range are accepted: times 0 and 86400, coordinates -1e6 and 1e6. White space
// after the list doesn't count as text after the value.
TEST(InputScriptTest, ADayOfTapsIsRead) {
  InputScriptResult r =
      ParseInputScript("[{\"t\": 0, \"tap\": [-1e6, 0]}, {\"t\": 86400, \"tap\": [3, 1e6]}] \t\r\n", "taps.json");
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.taps.size(), 2u);
  EXPECT_EQ(ParseInputScript("\xEF\xBB\xBF[{\"t\": 0, \"tap\": [0, 0]}]\n", "taps.json").error, "")
      << "a byte order mark before the list, as some editors write";
}

TEST(InputScriptTest, FilesLargerThanTheLimitAreNotRead) {
  const engine::testing::TempFolder temp("pourfall-input-script");
  const std::filesystem::path file = temp / "taps.json";
  std::string text = "[]";
  // One byte over the limit. The text is still a valid empty list followed by spaces, so only its
  // size can cause the error.
  text.resize(4 * 1024 * 1024 + 1, ' ');
  std::ofstream(file, std::ios::binary) << text;
  InputScriptResult r = LoadInputScript(file);
  EXPECT_EQ(r.error, file.string() + ": larger than 4 MiB");
  EXPECT_TRUE(r.taps.empty());
  // Without an end.
  EXPECT_EQ(LoadInputScript("/dev/zero").error, "/dev/zero: larger than 4 MiB");
}

TEST(InputScriptTest, DragsAreReadAndWrittenBack) {
  InputScriptResult r =
      ParseInputScript(R"([{"t": 0.5, "drag": [[0, 0], [1, 0.5]]}, {"t": 2, "tap": [1, 1]}])", "d.json");
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.taps.size(), 2u);
  EXPECT_EQ(r.taps[0], (TimedTap{0.5, {0, 0}, {{0, 0}, {1, 0.5f}}}));
  // An empty drag is what marks an entry as a tap.
  EXPECT_TRUE(r.taps[1].drag.empty());

  const engine::testing::TempFolder temp("pourfall-drag-script");
  const std::filesystem::path file = temp / "drags.json";
  std::string error;
  ASSERT_TRUE(SaveInputScript(file, r.taps, error)) << error;
  InputScriptResult back = LoadInputScript(file);
  // Exact equality is fair here: 0.5, 1 and 2 have exact binary forms, so writing and reading them
  // back loses nothing.
  EXPECT_EQ(back.taps, r.taps);
}

// Without a camera the input layer's screen points are world points.
TEST(InputScriptTest, ADragTakesAFramePerPointAndRecordsAsItPlayed) {
  engine::testing::TestHost host;
  engine::Input& input = host.engine().input();
  // Both entries are due at time 0, so only the unfinished drag can hold the tap back.
  std::vector<TimedTap> script{{0, {0, 0}, {{0, 0}, {1, 0}, {2, 1}}}, {0, {5, 5}, {}}};
  InputScriptPlayer player(script);
  // The recorder's clock stands at 0 to match the times in the script, which the last comparison
  // includes.
  InputRecorder recorder(host.engine(), [&] { return 0.0; });
  recorder.enabled = true;
  // The order matters: input is queued before the frame that consumes it, and the recorder looks
  // at the pointer after that frame. The script takes five frames: a press at the first point, two
  // moves, the release, then the tap.
  auto frame = [&] {
    player.QueueDue(host.engine(), 0);
    host.Frames(1);
    recorder.FrameEnded();
  };

  frame();
  EXPECT_TRUE(input.pointerDown());
  EXPECT_EQ(input.pointerPosition(), (engine::Vec2{0, 0}));
  frame();
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_EQ(input.pointerPosition(), (engine::Vec2{1, 0}));
  frame();
  EXPECT_EQ(input.pointerPosition(), (engine::Vec2{2, 1}));
  EXPECT_FALSE(input.pointerUp());
  frame();
  EXPECT_TRUE(input.pointerUp()) << "the release, a frame after the last point";
  EXPECT_FALSE(player.done()) << "the tap due meanwhile waited";
  frame();
  // A tap goes down and up within a single frame, unlike the drag, whose release had a frame of
  // its own.
  EXPECT_TRUE(input.pointerDown() && input.pointerUp());
  EXPECT_EQ(input.pointerPosition(), (engine::Vec2{5, 5}));
  EXPECT_TRUE(player.done());

  EXPECT_EQ(recorder.taps(), script) << "a drag and a tap, as played";
}

}  // namespace
}  // namespace pourfall
