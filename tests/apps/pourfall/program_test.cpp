/*
 * Runs the game's command line and whole game runs inside the test process. Argument lists go
 * through ParseCommandLine, Options go to RunGame, and the exit code, console text, PNG, JSON and
 * stored player data are then checked. The ProgramTest fixture gives each test its own folder and
 * a headless, seeded Options that the test adjusts before the run. Game and test exchange state
 * through files in that folder, above all the SQLite store, which tests open before or after a
 * run. STB_IMAGE_IMPLEMENTATION puts the stb_image function bodies into this translation unit; a
 * second definition linked into the same binary would clash.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "App.h"
#include "CommandLine.h"
#include "engine/store/DataDir.h"
#include "engine/store/SqliteStore.h"
#include "level/GameData.h"
#include "util/MessageText.h"

namespace pourfall {
namespace {

namespace fs = std::filesystem;

// One command line and a fragment of the error it must give. Only the fragment is compared, so the
// wording around it is free to change.
struct CommandLineCase {
  std::vector<std::string> args;
  std::string errorContains;  // empty: accepted
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failing case would show as the raw bytes of the struct.
void PrintTo(const CommandLineCase& c, std::ostream* os) {
  *os << "pourfall";
  // Some cases carry control bytes such as ESC, so the arguments pass through Readable on their
  // way to the test log.
  for (const auto& a : c.args) *os << ' ' << Readable(a);
}

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, AcceptsOrExplains) {
  ParseResult r = ParseCommandLine(GetParam().args);
  // The accepted case needs its own branch: searching for an empty fragment succeeds at position 0
  // of whatever message there is, so the find below would let an error through.
  if (GetParam().errorContains.empty()) {
    EXPECT_EQ(r.error, "");
  } else {
    EXPECT_NE(r.error.find(GetParam().errorContains), std::string::npos) << r.error;
  }
}

// Many cases sit where number parsing easily lets something by: NaN fails every ordered
// comparison, "3x" and "720x1280x" start well but have a tail, and 1e-300 is positive yet below
// the 0.001 minimum. The "\x7f" "1" literal is split because a hex escape swallows all hex digits
// after it, so "\x7f1" would be a single, too large character. A lone 0x9b is not valid UTF-8 and
// is expected back as U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        CommandLineCase{{}, ""}, CommandLineCase{{"--headless", "--frames", "3", "--dt", "0.02", "--seed", "7"}, ""},
        CommandLineCase{{"--size", "1080x1920", "--screenshot", "a.png"}, ""},
        CommandLineCase{{"--frames"}, "--frames: 1 required N missing"},
        CommandLineCase{{"--frames", "-1"}, "--frames: Value -1 not in range"},
        CommandLineCase{{"--frames", "3x"}, "--frames"},
        CommandLineCase{{"--dt", "0"}, "--dt: Value 0 not in range 0.001"},
        CommandLineCase{{"--dt", "1e-300"}, "--dt: Value 1e-300 not in range 0.001"},
        CommandLineCase{{"--dt", "nan"}, "--dt: Value nan not in range 0.001"},
        CommandLineCase{{"--dt", "-NaN"}, "--dt: Value -NaN not in range"},
        CommandLineCase{{"--dt", "inf"}, "--dt: Value inf not in range"},
        CommandLineCase{{"--frames", "nan"}, "--frames"}, CommandLineCase{{"--seed", "nan"}, "--seed"},
        CommandLineCase{{"--dt", "1.5"}, "--dt"}, CommandLineCase{{"--seed", "-1"}, "--seed"},
        CommandLineCase{{"--seed", "abc"}, "--seed"}, CommandLineCase{{"--size", "720"}, "--size: wants WIDTHxHEIGHT"},
        CommandLineCase{{"--size", "8x8"}, "WIDTHxHEIGHT"}, CommandLineCase{{"--size", "720x1280x"}, "WIDTHxHEIGHT"},
        CommandLineCase{{"--bogus"}, "not expected: --bogus"},
        // What the line echoes is escaped, whoever words the message.
        CommandLineCase{{"--size", "\x1b[2J"}, "--size: wants WIDTHxHEIGHT in pixels (16 to 8192), not \"\\u001b[2J\""},
        CommandLineCase{{"--bogus\x1b[2J"}, "not expected: --bogus\\u001b[2J"},
        CommandLineCase{{"--dt", "\x9b"}, "--dt: Value \ufffd not in range"},
        CommandLineCase{{"--set",
                         "totalplayercurrency=\x7f"
                         "1"},
                        "--set: \"\\u007f1\" is not a value for"},
        CommandLineCase{{"--autoplay", "greedy", "--attempts", "3", "--dump", "d.json"}, ""},
        CommandLineCase{{"--input", "in.json", "--record", "out.json"}, ""},
        CommandLineCase{{"--autoplay", "smart"}, "--autoplay: wants random, greedy or lookahead"},
        CommandLineCase{{"--autoplay", "lookahead", "--headless", "--attempts", "2"}, ""},
        CommandLineCase{{"--autoplay", "lookahead"}, "headless only"},
        CommandLineCase{{"--preview", "sheet.png", "--autoplay", "greedy"}, "--preview only draws"},
        CommandLineCase{{"--icons", "icons", "--demo"}, "--icons only draws"},
        CommandLineCase{{"--autoplay", "lookahead", "--headless", "--record-audio", "m.wav"}, "cannot --record-audio"},
        CommandLineCase{{"--autoplay", "random", "--attempts", "0"}, "--attempts"},
        CommandLineCase{{"--attempts", "2"}, "--attempts requires --autoplay"},
        CommandLineCase{{"--level", "2", "--level-id", "002"}, "--level excludes --level-id"},
        CommandLineCase{{"--level-id", "013"}, ""}, CommandLineCase{{"--data-dir", ""}, "--data-dir"},
        CommandLineCase{{"--input", "a.json", "--autoplay", "random"}, "choose one"},
        CommandLineCase{{"--autoplay", "random", "--attempts", "2", "--record", "r.json"}, "one attempt"},
        CommandLineCase{{"--demo", "--dump", "d.json"}, "--demo"},
        CommandLineCase{{"--record"}, "--record: 1 required FILE missing"},
        CommandLineCase{{"--consent", "allow", "--dev", "--log-haptics"}, ""},
        CommandLineCase{{"--consent", "maybe"}, "--consent: wants skip, allow or decline"},
        CommandLineCase{{"--analytics-export", "e.jsonl", "--autoplay", "greedy"}, "--analytics-export only"}));

TEST(CommandLineValues, AreRead) {
  ParseResult r = ParseCommandLine({"--headless", "--frames", "12", "--seed", "42", "--size", "360x640"});
  // Stops the test on a parse error, because frames is dereferenced below and reading an empty
  // optional is undefined.
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(*r.options.frames, 12);
  // The seed has a flag beside its value, so a caller can tell a seed that was given from one left
  // at its default.
  EXPECT_TRUE(r.options.seedGiven);
  EXPECT_EQ(r.options.seed, 42u);
  EXPECT_EQ(r.options.width, 360);
  EXPECT_EQ(r.options.height, 640);
}

TEST(CommandLineHelp, DescribesEveryOptionAndExitCode) {
  ParseResult r = ParseCommandLine({"--help"});
  EXPECT_EQ(r.error, "");
  EXPECT_TRUE(r.options.help);
  std::string help = Help();
  // Written out by hand: a new option is covered here only once its name is added.
  for (const char* option :
       {"--headless", "--frames",       "--dt",      "--seed",   "--size",        "--data-dir",
        "--assets",   "--check-assets", "--demo",    "--level",  "--level-id",    "--set",
        "--autoplay", "--attempts",     "--input",   "--record", "--dump",        "--screenshot",
        "--version",  "--help",         "--consent", "--dev",    "--log-haptics", "--analytics-export"}) {
    // The trailing space makes the match exact at the end of the name. Without it "--level" would
    // already be found inside "--level-id" and its own entry could vanish unnoticed.
    EXPECT_NE(help.find(std::string(option) + " "), std::string::npos) << option;
  }
  // Walks the exit code table itself, so a code added there must also appear in the help, as the
  // number, two spaces and its meaning.
  for (const ExitCode& e : kExitCodes)
    EXPECT_NE(help.find(std::to_string(e.code) + "  " + e.meaning), std::string::npos);
}

// Gives each test an empty folder and an Options that runs without a window. Tests fill in Options
// directly, so apart from the sets taken from a parsed line, the command line checks do not apply
// to them.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps the tests apart. The same path can come back in a later run, so
    // whatever an aborted run left there is removed first.
    dir = fs::temp_directory_path() /
          ("pourfall-program-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    options.headless = true;
    // Keeps the run away from a player's real data. Only the parent folder exists at this point;
    // the run creates the data folder when it needs it.
    options.dataDir = (dir / "data").string();
    // The flag and the value are set together, as the parser would do, so that runs repeat.
    options.seedGiven = true;
    options.seed = 1;
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  Options options;
};

// Pixels far from the dark background, in a PNG that must be 720 x 1280 RGB.
int DrawnPixels(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  // The final 3 makes stb_image deliver three bytes per pixel whatever the file holds, while
  // channels still reports the file's own count. That is why an alpha channel in the PNG shows up
  // in the check below.
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 3);
  EXPECT_NE(pixels, nullptr);
  // ASSERT macros return without a value and so cannot be used in a function that returns int;
  // this line does their job before pixels is read.
  if (!pixels) return 0;
  EXPECT_EQ(w, 720);
  EXPECT_EQ(h, 1280);
  EXPECT_EQ(channels, 3) << "RGB, no alpha";
  int drawn = 0;
  for (int i = 0; i < w * h; ++i) {
    const unsigned char* p = pixels + 3 * i;
    // The sum runs from 0 to 765. A gray of 66 per channel gives 198 and counts as background, 67
    // gives 201 and counts as drawn.
    if (p[0] + p[1] + p[2] > 200) ++drawn;
  }
  stbi_image_free(pixels);
  return drawn;
}

TEST_F(ProgramTest, HeadlessScreenshotShowsTheDemoScene) {
  options.demo = true;
  options.frames = 3;
  options.screenshot = (dir / "out.png").string();
  ASSERT_EQ(RunGame(options), kExitOk);
  // One fiftieth of the 921600 pixels is 18432, enough to tell a drawn scene from a few stray
  // bright pixels.
  EXPECT_GT(DrawnPixels(options.screenshot), 720 * 1280 / 50) << "not blank";
  EXPECT_TRUE(fs::exists(dir / "data" / "player.db")) << "the store lives in the data folder";
}

TEST_F(ProgramTest, LevelOptionShowsThatBoardWithoutTouchingProgress) {
  options.level = 3;
  options.frames = 55;  // the board has dropped in; its goals tutorial dims it a second in
  options.screenshot = (dir / "l3.png").string();
  ASSERT_EQ(RunGame(options), kExitOk);
  // The bar is a tenth of the picture, 92160 pixels, five times that of the demo scene.
  EXPECT_GT(DrawnPixels(options.screenshot), 720 * 1280 / 10) << "a board of bottles";

  engine::SqliteStore store(engine::StorePath(options.dataDir));
  // Level 3 was shown, yet the stored progress must not even have been created: showing a level by
  // option leaves the player's place alone.
  EXPECT_FALSE(store.HasKey("LevelsFinishedKey"));
  // The progress override is static and outlives RunGame. It is cleared so that later tests in
  // this process read progress from their own store.
  GameData::SetProgressOverride(std::nullopt);
}

TEST_F(ProgramTest, SetWritesPlayerDataBeforeTheGameStarts) {
  // The temporary store is destroyed at the end of this statement, before the run opens the same
  // file. Starting at 5 makes the later 0 a real change.
  engine::SqliteStore(engine::StorePath(options.dataDir)).SetInt("LevelsFinishedKey", 5);
  ParseResult parsed = ParseCommandLine(
      {"--set", "totalplayercurrency=150", "--set", "musicsettingkey=false", "--set", "LevelsFinishedKey=0"});
  ASSERT_EQ(parsed.error, "");
  // Only the sets are taken over; the fixture's headless flag, data folder and seed stay in force.
  options.sets = parsed.options.sets;
  ASSERT_EQ(RunGame(options), kExitOk);
  engine::SqliteStore store(engine::StorePath(options.dataDir));
  EXPECT_EQ(store.GetInt("totalplayercurrency"), 150);
  // false is stored as 0. The fallback of 1 makes a key that was never written fail the check, and
  // the fallback of 5 below does the same for progress.
  EXPECT_EQ(store.GetInt("musicsettingkey", 1), 0);
  EXPECT_EQ(store.GetInt("LevelsFinishedKey", 5), 0) << "a designer can set progress back";
  EXPECT_NE(ParseCommandLine({"--set", "nosuchkey=1"}).error, "");
}

TEST_F(ProgramTest, CheckAssetsPassesOnTheShippedAssetsAndFailsOnBrokenOnes) {
  options.checkAssets = true;
  EXPECT_EQ(RunGame(options), kExitOk);

  // The whole asset tree is copied so that the one broken level is the only difference from the
  // set that has just passed.
  fs::copy(POURFALL_ASSETS_DIR, dir / "assets", fs::copy_options::recursive);
  // Opening the stream truncates the copied level, and the JSON written stops after its first key.
  // The temporary stream closes the file before the run reads it.
  std::ofstream(dir / "assets" / "levels" / "003.json") << "{ \"Moves\": ";
  options.assetsDir = (dir / "assets").string();
  EXPECT_EQ(RunGame(options), kExitAssets);
}

// Outputs that cannot be written fail the run, whether the disk fills up at
// the end or the path was never writable.
TEST_F(ProgramTest, FailedOutputWritesAreTheOutputExitCode) {
  options.frames = 2;
  // Pointers to members let one loop fill a different output option each time.
  const std::vector<std::pair<std::string, std::string Options::*>> outputs = {
      {"--screenshot", &Options::screenshot}, {"--record", &Options::recordFile}, {"--dump", &Options::dumpFile}};
  for (const auto& [name, field] : outputs) {
    // Three ways to fail: /dev/full opens but reports a full disk on writing, the second path has
    // no parent folder, and the third is itself a folder. With three options that makes nine runs.
    for (const std::string& path :
         {std::string("/dev/full"), (dir / "no-such-folder" / "out").string(), dir.string()}) {
      // A fresh copy for each run, so that exactly one output is set and the exit code can only
      // come from that one.
      Options o = options;
      o.*field = path;
      bool refusedUpFront = path != "/dev/full";
      // A data folder of its own serves as the witness: if it does not exist afterwards, the run
      // was refused before it touched any player data. The /dev/full run has to play to its end
      // first, so it keeps the usual folder.
      if (refusedUpFront) o.dataDir = (dir / "untouched").string();
      EXPECT_EQ(RunGame(o), kExitOutput) << name << ' ' << path;
      if (refusedUpFront) {
        EXPECT_FALSE(fs::exists(dir / "untouched")) << name << ": refused before the run started";
      }
    }
  }
}

TEST_F(ProgramTest, WindowWithoutADisplayIsRefused) {
  // Copied into strings because the pointers from getenv may not survive unsetenv. The optional
  // keeps a variable that was unset apart from one that was set to nothing.
  std::optional<std::string> display, wayland;
  if (const char* d = std::getenv("DISPLAY")) display = d;
  if (const char* w = std::getenv("WAYLAND_DISPLAY")) wayland = w;
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  options.headless = false;
  options.frames = 2;
  ::testing::internal::CaptureStderr();
  int code = RunGame(options);
  std::string err = ::testing::internal::GetCapturedStderr();
  // The environment is put back before the checks, for the tests that follow in this process. A
  // variable that was unset before stays unset.
  if (display) setenv("DISPLAY", display->c_str(), 1);
  if (wayland) setenv("WAYLAND_DISPLAY", wayland->c_str(), 1);
  EXPECT_EQ(code, kExitNoDisplay);
  EXPECT_NE(err.find("--headless"), std::string::npos) << err;
}

TEST_F(ProgramTest, ReplayThatNeverEndsStopsAtItsCap) {
  // A last tap far ahead keeps the replay waiting for it.
  options.inputFile = (dir / "late.json").string();
  std::ofstream(options.inputFile) << R"([{"t": 30, "tap": [0, 0]}])";
  // A low cap keeps the test short; after 90 frames the tap at t 30 is still to come.
  options.replayFrameCap = 90;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunGame(options), kExitReplayCut);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("had not ended after 90 frames"), std::string::npos) << err;

  // The same 90 frames with the same pending tap now count as success: reaching a requested frame
  // count is a normal end, reaching the cap is not.
  options.frames = 90;  // a frame budget is the caller's own cap
  EXPECT_EQ(RunGame(options), kExitOk);
}

// The last move opens the offer of extra moves; the replay plays on, and its
// next tap sets off the bomb on the board, which clears what is left of it.
TEST_F(ProgramTest, ReplayPlaysOnThroughTheOfferAndABombTapThenGoesOff) {
  fs::copy(POURFALL_ASSETS_DIR, dir / "assets", fs::copy_options::recursive);
  const fs::path configFile = dir / "assets" / "config.json";
  nlohmann::json config = nlohmann::json::parse(std::ifstream(configFile));
  // Cells emptied during play must stay empty, or the check for no tiles at the end could not
  // hold.
  config["RefillDisabled"] = true;
  std::ofstream(configFile) << config.dump();
  // A board of nine cells with the bomb in the middle, where tap [0, 0] lands. One move is all
  // there is, and 30 orange cannot be collected from so few cells, so the first tap uses up the
  // moves without winning.
  std::ofstream(dir / "assets" / "levels" / "001.json") << R"({
    "Moves": 1,
    "RequiredColors": [{"Amount": 30, "Color": {"random": false, "forcedData": "orange"}},
                       {"Color": {"random": false, "forcedData": "skyblue"}}],
    "FormationPrefab": {"grid": ["aab", "bTb", "bab"], "legend": {
      "a": {"template": "NormalTile", "forcedColor": "orange"},
      "b": {"template": "NormalTile", "forcedColor": "skyblue"},
      "T": {"template": "TNTBomb"}}}})";
  options.assetsDir = (dir / "assets").string();
  ParseResult parsed = ParseCommandLine(
      {"--set", "totalplayercurrency=150", "--set", "bombtutorialkey=1", "--set", "tntbombtutorialkey=1"});
  ASSERT_EQ(parsed.error, "");
  options.sets = parsed.options.sets;
  options.inputFile = (dir / "taps.json").string();
  // The corner tap at t 1 spends the only move, and the gap until t 3 leaves time for the offer to
  // open before the bomb is tapped.
  std::ofstream(options.inputFile) << R"([{"t": 1, "tap": [-1, 1]}, {"t": 3, "tap": [0, 0]}])";
  options.dumpFile = (dir / "end.json").string();
  // A frame budget ends the run with the normal exit code whatever is still open on the screen, so
  // the dump can be checked.
  options.frames = 300;
  ASSERT_EQ(RunGame(options), kExitOk);
  const nlohmann::json end = nlohmann::json::parse(std::ifstream(options.dumpFile));
  // Zero also shows that the bomb tap did not take the count below nothing.
  EXPECT_EQ(end["RemainingMoves"], 0);
  EXPECT_TRUE(end["bombs"].empty()) << end["bombs"];
  EXPECT_TRUE(end["tiles"].empty()) << end["tiles"].size() << " tiles left";
}

// What a designer does: bot attempts with analytics allowed, then the export.
TEST_F(ProgramTest, AnalyticsExportListsTheAttemptsEventsInOrderAndNothingWhenDeclined) {
  // Plays with one consent answer, exports in a second run and returns a short label for each
  // exported line. The two runs share nothing but the data folder, so the events must have been
  // stored on disk in between.
  auto exported = [&](ConsentAnswer answer, const std::string& data) {
    Options play = options;
    play.dataDir = (dir / data).string();
    play.consent = answer;
    play.autoplay = AutoPlayStrategy::Greedy;
    play.attempts = 3;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(RunGame(play), kExitOk);
    ::testing::internal::GetCapturedStdout();
    ParseResult r = ParseCommandLine({"--analytics-export", (dir / "e.jsonl").string(), "--data-dir", play.dataDir});
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(RunGame(r.options), kExitOk);
    // The three calls export to the same e.jsonl. The export has to replace what is there, or the
    // lines from the allowed run would turn up in the declined one.
    std::ifstream in(dir / "e.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      nlohmann::json event = nlohmann::json::parse(line);
      // Each answer gets its own data folder, played in once, so its events all belong to session
      // 1.
      EXPECT_EQ(event["session"], 1);
      // Custom events are labeled by name alone, the others by kind and level, as in "game_started
      // 1".
      lines.push_back(event["kind"] == "custom" ? event["name"].get<std::string>()
                                                : event["kind"].get<std::string>() + " " +
                                                      event["properties"]["level_name"].get<std::string>());
    }
    return lines;
  };
  std::vector<std::string> expected;
  // Six events for each of three levels, 18 lines in all. The level numbers only advance because
  // each attempt is won; a bot that loses one changes this list.
  for (const char* level : {"1", "2", "3"}) {
    for (std::string name : {"game_started ", "game_finished "}) expected.push_back(name + level);
    for (const char* name : {"Useless_Clicks", "Bombs_Created", "Bombs_Exploded", "Moves_Remaining"})
      expected.push_back(name);
  }
  EXPECT_EQ(exported(ConsentAnswer::Allow, "allowed"), expected) << "the greedy bot wins the first three levels";
  EXPECT_EQ(exported(ConsentAnswer::Decline, "declined"), std::vector<std::string>{});
  EXPECT_EQ(exported(ConsentAnswer::Skip, "skipped"), std::vector<std::string>{});
}

TEST_F(ProgramTest, MissingAssetsFolderIsExitCodeThree) {
  // The folder is never created, so the run has no assets to load.
  options.assetsDir = (dir / "no-such-assets").string();
  EXPECT_EQ(RunGame(options), kExitAssets);
}

}  // namespace
}  // namespace pourfall
