#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "../WholeFile.h"
#include "App.h"
#include "CommandLine.h"
#include "app/InputScript.h"
#include "effects/GameSounds.h"
#include "level/GameData.h"

namespace pourfall {
namespace {

namespace fs = std::filesystem;

// Headless runs of the program on the shipped assets, each with its own data folder.
class PlayedRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("pourfall-played-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    GameData::SetProgressOverride(std::nullopt);
    fs::remove_all(dir);
  }

  // Runs the program with these arguments (a fresh data folder each time); returns its standard output.
  std::string Run(std::vector<std::string> args, int expectedExit = kExitOk) {
    // The counter names data0, data1 and so on, so progress stored by one run cannot alter a later
    // run in the same test.
    args.insert(args.end(), {"--headless", "--data-dir", (dir / ("data" + std::to_string(runs++))).string()});
    ParseResult parsed = ParseCommandLine(args);
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void.
    EXPECT_EQ(parsed.error, "");
    ::testing::internal::CaptureStdout();
    int code = RunGame(parsed.options);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, expectedExit);
    return out;
  }

  fs::path dir;
  // Calls of Run so far. It also numbers dump files in the level id test, which reads it before
  // Run raises it.
  int runs = 0;
};

const std::regex kResultLine(
    R"(level=(\d+) result=(won|lost) moves_left=(\d+) currency_earned=(\d+) frames=(\d+) goals_open=(\d+) moves_used=(\d+) stuck=([01]) holes=(\d+))");

TEST_F(PlayedRunTest, GreedyBotPrintsOneResultLineTheSameEveryRun) {
  std::string first = Run({"--level", "1", "--autoplay", "greedy", "--seed", "7"});
  std::smatch m;
  ASSERT_TRUE(std::regex_match(
      first, m,
      std::regex(
          R"(level=1 result=(won|lost) moves_left=(\d+) currency_earned=\d+ frames=\d+ goals_open=\d+ moves_used=(\d+) stuck=0 holes=0\n)")))
      << first;
  // Moves spent are the budget's moves gone, however many pours and spreads each set off.
  const int budget = nlohmann::json::parse(ReadFile(fs::path(POURFALL_ASSETS_DIR) / "levels" / "001.json"))["Moves"];
  EXPECT_EQ(std::stoi(m[2]) + std::stoi(m[3]), budget) << first;
  EXPECT_EQ(Run({"--level", "1", "--autoplay", "greedy", "--seed", "7"}), first);
}

// The recorded mix covers every frame the run played, the level scene's and
// the tail that lets the win sound (after the win screen's delay) be heard.
TEST_F(PlayedRunTest, RecordedAudioLastsAsLongAsTheFramesAndEndsWithTheWinSound) {
  const fs::path wav = dir / "mix.wav";
  std::smatch m;
  std::string out = Run({"--level", "1", "--autoplay", "greedy", "--seed", "3", "--record-audio", wav.string()});
  ASSERT_TRUE(std::regex_search(out, m, kResultLine)) << out;
  // The times below include the win delay and the win sound, so they only hold for a seed with
  // which the bot wins.
  ASSERT_EQ(m[2], "won");
  const std::string bytes = ReadFile(wav);
  // Skips past the 44 bytes of WAV header; without this check the unsigned subtraction below would
  // wrap round for a short file.
  ASSERT_GT(bytes.size(), 44u);
  const size_t frames = (bytes.size() - 44) / 4;  // 16-bit stereo
  constexpr size_t kPerFrame = 800;               // 48000 Hz x 1/60 s
  EXPECT_EQ(frames % kPerFrame, 0u) << "whole game frames, nothing lost to rounding";
  const double config = nlohmann::json::parse(ReadFile(fs::path(POURFALL_ASSETS_DIR) / "config.json"))["DelayAfterWin"];
  // The start scene's frame, the level's, then the win sound after its delay, to its end.
  const double shortest = (1 + std::stol(m[5])) / 60.0 + config + GameSounds::Get().win->length();
  // A level of 599 frames gives (1 + 599) / 60 = 10 seconds, to which the delay and the length of
  // the sound are added.
  EXPECT_GE(static_cast<double>(frames) / 48000, shortest);
  // Three frames of slack are 0.05 seconds, or 2400 samples per channel.
  EXPECT_LE(static_cast<double>(frames) / 48000, shortest + 3 / 60.0) << "waits resume on frame boundaries";
  int peak = 0;
  for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
    // Samples are stored low byte first. Each byte goes through uint8_t so that a negative char
    // does not spread its sign bits over the other half, and the cast to int16_t brings the
    // sample's own sign back: bytes 00 80 make 32768, which becomes -32768.
    const int v = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
    peak = std::max(peak, std::abs(v));
  }
  EXPECT_GT(peak, 3000) << "not silent";
  // Fails at either end of the 16-bit range, since -32768 counts as a peak of 32768.
  EXPECT_LT(peak, 32767) << "not clipping";
}

TEST_F(PlayedRunTest, AttemptsPlayOneSeedEachAndSumUp) {
  std::string out = Run({"--level", "2", "--autoplay", "random", "--seed", "3", "--attempts", "3"});
  std::istringstream lines(out);
  std::string line;
  int attempts = 0, won = 0;
  std::vector<std::string> results;
  while (std::getline(lines, line)) {
    std::smatch m;
    if (std::regex_match(line, m, kResultLine)) {
      EXPECT_EQ(m[1], "2") << "every attempt plays the level asked for";
      results.push_back(line);
      ++attempts;
      if (m[2] == "won") ++won;
      continue;
    }
    // A line that is not a result can only be the summary, and it must agree with the results
    // counted up to this point. A stray line of other output fails here too.
    EXPECT_EQ(line, "won=" + std::to_string(won) + " lost=" + std::to_string(attempts - won));
    EXPECT_EQ(attempts, 3) << "the summary comes last";
  }
  EXPECT_EQ(attempts, 3);
  // A won attempt wants no more goal units, and every move is either spent or left.
  const int budget = nlohmann::json::parse(ReadFile(fs::path(POURFALL_ASSETS_DIR) / "levels" / "002.json"))["Moves"];
  for (const std::string& result : results) {
    std::smatch m;
    // Matched again because a smatch points into the string it was made from, and `line` was
    // overwritten by each later read.
    ASSERT_TRUE(std::regex_match(result, m, kResultLine));
    if (m[2] == "won") {
      EXPECT_EQ(m[6], "0") << result;
    } else {
      // A lost attempt must leave a goal open; one with none open should have been reported as
      // won.
      EXPECT_NE(m[6], "0") << result;
    }
    EXPECT_EQ(std::stoi(m[3]) + std::stoi(m[7]), budget) << result;
  }
  // The second attempt is a fresh level from seed 4, as if the run had started there.
  std::string alone = Run({"--level", "2", "--autoplay", "random", "--seed", "4"});
  // Stops before results[1] is read from a list that is too short.
  ASSERT_EQ(results.size(), 3u);
  // getline dropped the newline that the single run's output still has.
  EXPECT_EQ(alone, results[1] + "\n");
}

TEST_F(PlayedRunTest, ADrawingLevelIsWonByTheBotsDragsAndByTheirReplay) {
  for (const char* id : {"025", "026"}) {
    fs::path record = dir / (std::string(id) + ".json"), played = dir / "played.json", replayed = dir / "replayed.json";
    Run({"--level-id", id, "--autoplay", "greedy", "--seed", "3", "--record", record.string(), "--dump",
         played.string()});
    InputScriptResult script = LoadInputScript(record);
    ASSERT_EQ(script.error, "");
    size_t drags = 0;
    for (const TimedTap& input : script.taps) drags += input.drag.size() > 1 ? 1 : 0;
    EXPECT_GT(drags, 2u) << id << ": chains, written down as drags";

    Run({"--level-id", id, "--seed", "3", "--input", record.string(), "--dump", replayed.string()});
    EXPECT_EQ(ReadFile(replayed), ReadFile(played)) << id;
    EXPECT_EQ(nlohmann::json::parse(ReadFile(replayed))["State"], "Won") << id;
  }
}

// The trials run on copies of the game and leave the played one as it was:
// the same seed taps the same, and a replay of its taps ends the same.
TEST_F(PlayedRunTest, LookaheadTapsTheSameForASeedAndItsTapsReplay) {
  fs::path first = dir / "first.json", second = dir / "second.json", played = dir / "played.json",
           replayed = dir / "replayed.json";
  std::string out = Run({"--level", "7", "--autoplay", "lookahead", "--seed", "5", "--record", first.string(), "--dump",
                         played.string()});
  EXPECT_EQ(Run({"--level", "7", "--autoplay", "lookahead", "--seed", "5", "--record", second.string()}), out);
  InputScriptResult taps = LoadInputScript(first);
  ASSERT_EQ(taps.error, "");
  EXPECT_GT(taps.taps.size(), 3u);
  EXPECT_EQ(ReadFile(second), ReadFile(first));
  Run({"--level", "7", "--seed", "5", "--input", first.string(), "--dump", replayed.string()});
  EXPECT_EQ(ReadFile(replayed), ReadFile(played));
}

// A spent bomb still takes taps and costs no move: tried, it meets nothing,
// and must not outrank a pour, or the bot taps it until the level idles out.
TEST_F(PlayedRunTest, LookaheadLeavesABombThatDoesNothingAlone) {
  std::string out = Run({"--level", "24", "--autoplay", "lookahead", "--seed", "2"});
  EXPECT_NE(out.find("result=won"), std::string::npos) << out;
}

// Four bottles of four colours: no tap pours and no shuffle can make one, so
// the level is lost at the first tap, as a player would see it, and no bot is
// left waiting on a board that cannot change.
TEST_F(PlayedRunTest, ABoardNoShuffleCanHelpIsLostAtOnceNotStuck) {
  const fs::path assets = dir / "assets";
  fs::copy(POURFALL_ASSETS_DIR, assets, fs::copy_options::recursive);
  std::ofstream(assets / "levels.json") << R"({"initialLevels": ["001", "100"], "mainRotation": ["005"]})";
  nlohmann::json level = {
      {"Moves", 5}, {"RequiredColors", nlohmann::json::array()}, {"FormationPrefab", {{"grid", {"ob", "gy"}}}}};
  for (auto [key, colour] : {std::pair{"o", "orange"}, {"b", "blue"}, {"g", "green"}, {"y", "yellow"}}) {
    level["RequiredColors"].push_back({{"Amount", 5}, {"Color", {{"random", false}, {"forcedData", colour}}}});
    level["FormationPrefab"]["legend"][key] = {{"template", "NormalTile"}, {"forcedColor", colour}};
  }
  std::ofstream(assets / "levels" / "100.json") << level.dump();
  for (const char* bot : {"random", "greedy", "lookahead"}) {
    std::string out = Run({"--assets", assets.string(), "--level-id", "100", "--autoplay", bot, "--seed", "1"});
    std::smatch m;
    ASSERT_TRUE(std::regex_match(
        out, m, std::regex(R"(level=2 result=lost moves_left=5 .* frames=(\d+) .* stuck=0 holes=0\n)")))
        << bot << ": " << out;
    EXPECT_LT(std::stol(m[1]), 60) << bot;
  }
}

// Bomb chains that clear most of the board leave no pour to refill it: the
// board falls and refills once they have played out, and play goes on.
TEST_F(PlayedRunTest, ABoardClearedByBombChainsRefillsWithoutAPour) {
  fs::path taps = dir / "chains.json", dump = dir / "dump.json";
  std::ofstream(taps) << R"([{"t":2.576,"tap":[-1.006,2.5]},{"t":6.308,"tap":[0.996,0.254]},)"
                         R"({"t":9.417,"tap":[2.002,0.537]},{"t":10.525,"tap":[2.002,-2.471]},)"
                         R"({"t":11.632,"tap":[2.002,-3.467]}])";
  Run({"--level-id", "024", "--seed", "5", "--input", taps.string(), "--frames", "7200", "--dump", dump.string()});
  nlohmann::json end = nlohmann::json::parse(ReadFile(dump));
  if (end["State"] == "Playing") {
    EXPECT_EQ(end["tiles"].size(), 5u * 8u) << "every cell of the board holds a tile again";
  }
  EXPECT_LT(end["goals"][0]["remaining"], 120) << end.dump(1);
}

TEST_F(PlayedRunTest, LookaheadTriesChainsOnADrawingLevelAndTheyReplay) {
  fs::path record = dir / "chains.json", played = dir / "played.json", replayed = dir / "replayed.json";
  Run({"--level-id", "026", "--autoplay", "lookahead", "--seed", "2", "--record", record.string(), "--dump",
       played.string()});
  InputScriptResult script = LoadInputScript(record);
  ASSERT_EQ(script.error, "");
  size_t drags = 0;
  for (const TimedTap& input : script.taps) drags += input.drag.size() > 1 ? 1 : 0;
  EXPECT_GT(drags, 2u);
  Run({"--level-id", "026", "--seed", "2", "--input", record.string(), "--dump", replayed.string()});
  EXPECT_EQ(ReadFile(replayed), ReadFile(played));
}

TEST_F(PlayedRunTest, RecordedRunReplaysToTheSameDump) {
  fs::path record = dir / "run.json", playedDump = dir / "played.json", replayedDump = dir / "replayed.json";
  Run({"--level", "3", "--autoplay", "greedy", "--seed", "11", "--record", record.string(), "--dump",
       playedDump.string()});
  InputScriptResult taps = LoadInputScript(record);
  ASSERT_EQ(taps.error, "");
  EXPECT_FALSE(taps.taps.empty()) << "the bot's taps were written down";

  EXPECT_EQ(Run({"--level", "3", "--seed", "11", "--input", record.string(), "--dump", replayedDump.string()}), "");
  std::string played = ReadFile(playedDump);
  EXPECT_EQ(ReadFile(replayedDump), played);

  nlohmann::json dump = nlohmann::json::parse(played);
  EXPECT_EQ(dump["level"], 3);
  EXPECT_TRUE(dump["State"].is_string());
  EXPECT_TRUE(dump["RemainingMoves"].is_number_unsigned());
  EXPECT_TRUE(dump["goals"].is_array());
  ASSERT_FALSE(dump["tiles"].empty());
  const nlohmann::json& tile = dump["tiles"][0];
  for (const char* key : {"class", "x", "y", "footprint", "color", "FillPercentage", "inSlot"}) {
    EXPECT_TRUE(tile.contains(key)) << key;
  }
}

// The bot's first tap comes before the frame whose first starts fit the camera
// to the board; a tap aimed at a world point must land there in both runs.
TEST_F(PlayedRunTest, RecordedRunsReplayToTheSameDumpFromTheirFirstFrame) {
  struct Case {
    const char* level;
    const char* bot;
    const char* seed;
  };
  for (Case c : {Case{"12", "greedy", "7"}, Case{"5", "random", "21"}, Case{"9", "greedy", "4"}}) {
    SCOPED_TRACE(std::string("level ") + c.level + " " + c.bot + " seed " + c.seed);
    fs::path record = dir / "run.json", played = dir / "played.json", replayed = dir / "replayed.json";
    Run({"--level", c.level, "--autoplay", c.bot, "--seed", c.seed, "--record", record.string(), "--dump",
         played.string()});
    Run({"--level", c.level, "--seed", c.seed, "--input", record.string(), "--dump", replayed.string()});
    EXPECT_EQ(ReadFile(replayed), ReadFile(played));
  }
}

TEST_F(PlayedRunTest, ScriptTapsAtTheirTimeAndAnEmptyScriptChangesNothing) {
  fs::path none = dir / "none.json", quiet = dir / "quiet.json", idle = dir / "idle.json";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // game opens the file.
  std::ofstream(none) << "[]";
  // Nothing played: the board as it was dealt, with every move left.
  Run({"--level", "1", "--seed", "5", "--input", none.string(), "--frames", "120", "--dump", quiet.string()});
  Run({"--level", "1", "--seed", "5", "--frames", "120", "--dump", idle.string()});
  // An empty script must act like no script at all; the numbers below then show that neither run
  // made a move.
  EXPECT_EQ(ReadFile(quiet), ReadFile(idle));
  nlohmann::json dump = nlohmann::json::parse(ReadFile(quiet));
  EXPECT_EQ(dump["RemainingMoves"], 12);
  EXPECT_EQ(dump["tiles"].size(), 25u);
}

// The player's own data folder, pointed into the test's folder for one test.
class PlayerDataFolder {
 public:
  explicit PlayerDataFolder(const fs::path& xdg) {
    // Copied into a string, because the pointer from getenv may no longer be valid after setenv.
    if (const char* old = std::getenv("XDG_DATA_HOME")) old_ = old;
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  }
  ~PlayerDataFolder() {
    // A variable that was unset is removed again rather than left empty, so later tests see the
    // environment as it was.
    if (old_) {
      setenv("XDG_DATA_HOME", old_->c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
  }

 private:
  std::optional<std::string> old_;
};

TEST_F(PlayedRunTest, BotAndReplayRunsLeaveThePlayersDataAlone) {
  PlayerDataFolder xdg(dir / "xdg");
  const fs::path players = dir / "xdg" / "pourfall";
  fs::path record = dir / "run.json";
  auto runWithoutDataDir = [](std::vector<std::string> args) {
    args.push_back("--headless");
    ParseResult parsed = ParseCommandLine(args);
    EXPECT_EQ(parsed.error, "");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(RunGame(parsed.options), kExitOk);
    return ::testing::internal::GetCapturedStdout();
  };
  std::string bot =
      runWithoutDataDir({"--level", "1", "--autoplay", "greedy", "--seed", "7", "--record", record.string()});
  EXPECT_NE(bot.find("currency_earned="), std::string::npos) << bot;
  EXPECT_EQ(bot.find("currency_earned=0 "), std::string::npos) << "the bot earned something to store: " << bot;
  EXPECT_FALSE(fs::exists(players)) << "the bot's run kept its data in memory";
  runWithoutDataDir({"--level", "1", "--seed", "7", "--input", record.string()});
  EXPECT_FALSE(fs::exists(players)) << "the replay kept its data in memory";

  // A folder given on the command line is used, bot or not; a person's run uses the player's data.
  Run({"--level", "1", "--autoplay", "greedy", "--seed", "7"});
  EXPECT_TRUE(fs::exists(dir / "data0" / "player.db"));
  runWithoutDataDir({"--frames", "1"});
  EXPECT_TRUE(fs::exists(players / "player.db"));
}

// A copy of the shipped assets whose play order starts 012, 001, 005.
fs::path ReorderedAssets(const fs::path& dir) {
  fs::path assets = dir / "assets";
  // Throws if a file is already there, so it can be called once per test folder.
  fs::copy(POURFALL_ASSETS_DIR, assets, fs::copy_options::recursive);
  // Replaces the copied play order: --level 1 is now 012, 2 is 001 and 3 is 005.
  std::ofstream(assets / "levels.json") << R"({"initialLevels": ["012", "001"], "mainRotation": ["005"]})";
  return assets;
}

TEST_F(PlayedRunTest, LevelIdPlaysThatFileWhereverItStandsInThePlayOrder) {
  std::string assets = ReorderedAssets(dir).string();
  auto dump = [&](std::vector<std::string> args) {
    // Takes the counter before Run raises it, so each call writes a file of its own.
    fs::path file = dir / ("dump" + std::to_string(runs) + ".json");
    args.insert(args.end(), {"--assets", assets, "--seed", "5", "--frames", "2", "--dump", file.string()});
    Run(args);
    return ReadFile(file);
  };
  std::string second = dump({"--level", "2"});
  EXPECT_EQ(dump({"--level-id", "001"}), second);
  // Shows that the dumps of two levels differ, without which the equalities around it would mean
  // nothing.
  EXPECT_NE(dump({"--level-id", "012"}), second);
  EXPECT_EQ(dump({"--level-id", "012"}), dump({"--level", "1"}));
  EXPECT_EQ(dump({"--level-id", "005"}), dump({"--level", "3"}));
}

TEST_F(PlayedRunTest, LevelIdOutsideThePlayOrderIsExitCodeTwo) {
  std::string assets = ReorderedAssets(dir).string();
  for (const std::string id : {"003", "999", "../levels"}) {
    ::testing::internal::CaptureStderr();
    Run({"--assets", assets, "--level-id", id}, kExitUsage);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("\"" + id + "\""), std::string::npos) << err;
  }
  // An id a terminal would act on, or pages long, is quoted as the assets' values are.
  ::testing::internal::CaptureStderr();
  Run({"--assets", assets, "--level-id", "\x1b]0;owned\x07\x1b[2J\"" + std::string(5000, 'x')}, kExitUsage);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("--level-id \"\\u001b]0;owned\\u0007\\u001b[2J\\\"xxx"), std::string::npos) << err;
  EXPECT_LT(err.size(), 300u) << err;
  for (unsigned char c : err) EXPECT_TRUE(c >= 0x20 || c == '\n') << err;
}

struct BadScriptCase {
  // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
  std::string name;
  std::string text;
  // A JSON pointer counting entries from 0, or "(root)" when the document as a whole is wrong.
  std::string pointer;  // expected in the message
};

class BadScriptTest : public ::testing::TestWithParam<BadScriptCase> {};

TEST_P(BadScriptTest, NamesTheFileAndWhere) {
  InputScriptResult r = ParseInputScript(GetParam().text, "taps.json");
  // One bad entry discards the whole script, even when the entries before it are good, as in
  // EntryNotAnObject.
  EXPECT_TRUE(r.taps.empty());
  // rfind from position 0 tests for a prefix: TimeGoingBack must begin "taps.json: /1/t:".
  EXPECT_EQ(r.error.rfind("taps.json: " + GetParam().pointer + ":", 0), 0u) << r.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadScriptTest,
    ::testing::Values(BadScriptCase{"NotJson", "[{\"t\": 1,", "(root)"},
                      BadScriptCase{"NotAList", "{\"t\": 1}", "(root)"},
                      BadScriptCase{"EntryNotAnObject", "[{\"t\": 1, \"tap\": [0, 0]}, 3]", "/1"},
                      BadScriptCase{"MissingTime", "[{\"tap\": [0, 0]}]", "/0/t"},
                      BadScriptCase{"NegativeTime", "[{\"t\": -1, \"tap\": [0, 0]}]", "/0/t"},
                      BadScriptCase{"TimeGoingBack", "[{\"t\": 2, \"tap\": [0, 0]}, {\"t\": 1, \"tap\": [0, 0]}]",
                                    "/1/t"},
                      BadScriptCase{"PointOfOneNumber", "[{\"t\": 1, \"tap\": [0]}]", "/0/tap"},
                      BadScriptCase{"PointNotNumbers", "[{\"t\": 1, \"tap\": [0, \"y\"]}]", "/0/tap/1"},
                      BadScriptCase{"UnknownField", "[{\"t\": 1, \"tap\": [0, 0], \"hold\": 1}]", "/0/hold"}),
    [](const auto& info) { return info.param.name; });

TEST_F(PlayedRunTest, WrittenTapsReadBackExactly) {
  fs::path file = dir / "roundtrip.json";
  // 0.1 + 0.2 is not the same double as 0.3, and 2/3 has no finite decimal form, so a writer that
  // rounds to too few digits fails the comparison.
  std::vector<TimedTap> taps{{0.1 + 0.2, {-1.5f, 2.0f / 3}, {}}, {1.25, {0, 0}, {}}};
  std::string error;
  ASSERT_TRUE(SaveInputScript(file, taps, error)) << error;
  InputScriptResult r = LoadInputScript(file);
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.taps, taps);
}

TEST_F(PlayedRunTest, BadInputFileIsExitCodeTwo) {
  fs::path bad = dir / "bad.json";
  std::ofstream(bad) << "[{\"t\": \"soon\", \"tap\": [0, 0]}]";
  ParseResult parsed = ParseCommandLine({"--headless", "--data-dir", (dir / "data").string(), "--input", bad.string()});
  // The command line itself is fine; the fault is found only when the game loads the script, and
  // it still ends with the usage exit code.
  ASSERT_EQ(parsed.error, "");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunGame(parsed.options), kExitUsage);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(bad.string() + ": /0/t:"), std::string::npos) << err;
}

}  // namespace
}  // namespace pourfall
