#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../WholeFile.h"
#include "SimCommandLine.h"
#include "SimExitCodes.h"
#include "SimProcess.h"
#include "Tune.h"

namespace pourfall::sim {
namespace {

namespace fs = std::filesystem;

TEST(SimTuneCommandLine, ReadsTheBandAndRefusesWhatTuneCannotDo) {
  SimParseResult r = ParseSimCommandLine({"tune", "--levels", "007", "--target", "0.40..0.60", "--strategy", "greedy",
                                          "--attempts", "50", "--moves", "3..40", "--dry-run"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.tune);
  EXPECT_EQ(r.options.levels, "007");
  EXPECT_DOUBLE_EQ(r.options.targetLow, 0.40);
  EXPECT_DOUBLE_EQ(r.options.targetHigh, 0.60);
  EXPECT_EQ(r.options.movesLow, 3);
  EXPECT_EQ(r.options.movesHigh, 40);
  EXPECT_TRUE(r.options.dryRun);
  EXPECT_FALSE(r.options.goals);
  EXPECT_EQ(r.options.attempts, 50);

  const std::vector<std::vector<std::string>> bad = {
      {"tune", "--target", "0.4..0.6"},                                 // no bot
      {"tune", "--target", "0.4..0.6", "--strategy", "random,greedy"},  // two bots
      {"tune", "--strategy", "greedy"},                                 // no band
      {"tune", "--target", "0.6..0.4", "--strategy", "greedy"},         // upside down
      {"tune", "--target", "0.4..1.5", "--strategy", "greedy"},         // past 1
      {"tune", "--target", "0.4-0.6", "--strategy", "greedy"},          // not LOW..HIGH
      {"tune", "--target", "0.4..0.6", "--strategy", "greedy", "--moves", "0..9"},
      {"tune", "--target", "0.4..0.6", "--strategy", "greedy", "--moves", "2.5..9"},
      {"tune", "--target", "0.4..0.6", "--strategy", "greedy", "--moves", "2..9", "--goals"},
      {"tune", "--target", "0.4..0.6", "--strategy", "greedy", "--out", "r"},  // it writes levels, not a report
      {"tune", "--target", "0.4..0.6", "--strategy", "greedy", "--shard", "1/2"},
  };
  for (const auto& args : bad) {
    std::string line;
    for (const std::string& a : args) line += a + " ";
    EXPECT_NE(ParseSimCommandLine(args).error, "") << line;
  }
}

TEST(SimTuneBand, AnIntervalIsInsideOnlyWhollyAndFewAttemptsCannotShowIt) {
  const Band band{0.40, 0.60};
  EXPECT_TRUE(Inside(WilsonInterval(50, 100), band));
  EXPECT_FALSE(Inside(WilsonInterval(50, 90), band)) << "the right rate, too few attempts to tell";
  EXPECT_FALSE(Inside(WilsonInterval(41, 100), band));
  // Wilson(50, 100) fits and Wilson(45, 90) does not: the fewest lies between.
  std::optional<int> fewest = FewestAttemptsFor(band);
  ASSERT_TRUE(fewest);
  EXPECT_GT(*fewest, 90);
  EXPECT_LE(*fewest, 100);
  EXPECT_FALSE(FewestAttemptsFor({0.5, 0.5000001})) << "no attempts make a band that narrow";
}

LevelJson Level() {
  return LevelJson::parse(R"({
    "Moves": 12,
    "RequiredAnyColor": 7,
    "RequiredColors": [{"Amount": 3, "Color": {"random": true}}, {"Amount": 0}, {"Color": {"random": true}}],
    "RequiredCameraPhotos": 1,
    "RequiredBoxes": 4,
    "FormationPrefab": {"grid": ["oo"], "legend": {"o": {"template": "NormalTile"}}}
  })");
}

TEST(SimTuneKnob, ScalesEveryAuthoredGoalByOneFactorAndLeavesTheRest) {
  struct Case {
    int percent;
    std::vector<int64_t> goals;  // any colour, the first colour, the cameras
  };
  const Case cases[] = {
      {100, {7, 3, 1}},
      {150, {11, 5, 2}},  // rounded half up
      {10, {1, 1, 1}},    // a goal stays a goal
      {1000, {70, 30, 10}},
  };
  for (const Case& c : cases) {
    LevelJson scaled = WithKnob(Level(), Knob::GoalPercent, c.percent);
    EXPECT_EQ(AuthoredGoals(scaled), c.goals) << c.percent << " %";
    EXPECT_EQ(scaled["RequiredColors"][1]["Amount"], 0) << "no goal stays none";
    EXPECT_FALSE(scaled["RequiredColors"][2].contains("Amount"));
    EXPECT_EQ(scaled["RequiredBoxes"], 4) << "the board counts the boxes";
    EXPECT_EQ(scaled["Moves"], 12);
  }
  LevelJson moved = WithKnob(Level(), Knob::Moves, 30);
  EXPECT_EQ(moved["Moves"], 30);
  EXPECT_EQ(AuthoredGoals(moved), AuthoredGoals(Level()));
  std::vector<std::string> keys;
  for (const auto& [key, value] : moved.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"Moves", "RequiredAnyColor", "RequiredColors", "RequiredCameraPhotos",
                                            "RequiredBoxes", "FormationPrefab"}))
      << "the file's order";
}

TEST(SimTuneKnob, RewritesEveryShippedLevelInItsOwnLayout) {
  for (const auto& file : fs::directory_iterator(fs::path(POURFALL_ASSETS_DIR) / "levels")) {
    const std::string text = ReadFile(file.path());
    EXPECT_EQ(LevelText(LevelJson::parse(text)), text) << file.path();
  }
}

// A level whose win rate is given by a table of values; any other value is a
// fault of the search.
struct FakeLevel {
  std::map<int, int> wonOf100;
  std::vector<int> played;

  std::optional<Trial> operator()(int value, std::string& error) {
    played.push_back(value);
    auto it = wonOf100.find(value);
    if (it == wonOf100.end()) {
      error = "no such value";
      return std::nullopt;
    }
    return Trial{value, 100, it->second, WilsonInterval(it->second, 100)};
  }
};

TEST(SimTuneBisect, EndsInTheBandOrSaysWhyWhateverTheRates) {
  const Band band{0.40, 0.60};
  std::map<int, int> rising, bumpy, step, flat;
  for (int m = 1; m <= 64; ++m) {
    rising[m] = std::min(100, m * 2);  // 50 at 25
    bumpy[m] = (m * 37) % 101;         // no order at all
    step[m] = m < 20 ? 10 : 90;        // jumps over the band
    flat[m] = m < 30 ? 2 : 5;          // never gets there
  }
  struct Case {
    const char* name;
    std::map<int, int> rates;
    int current;
    int found;  // 1 yes, 0 no, -1 either
    const char* why;
  };
  const Case cases[] = {
      {"rising", rising, 60, 1, ""},
      {"bumpy", bumpy, 10, -1, ""},
      {"step", step, 40, 0, "steps over 0.40..0.60 between moves 19 (0.10) and moves 20 (0.90)"},
      {"flat", flat, 10, 0, "moves 1..64 cannot reach 0.40..0.60 (moves 64 wins 0.05"},
  };
  for (const Case& c : cases) {
    FakeLevel level{c.rates, {}};
    Search s = Bisect(c.current, 1, 64, Knob::Moves, band, std::ref(level));
    EXPECT_EQ(s.error, "") << c.name;
    EXPECT_LE(level.played.size(), 8u) << c.name << ": the file's value, then one halving a trial";
    EXPECT_EQ(level.played.front(), c.current) << c.name;
    if (c.found >= 0) {
      EXPECT_EQ(s.inside.has_value(), c.found == 1) << c.name;
    }
    if (s.inside) {
      EXPECT_TRUE(Inside(s.inside->interval, band)) << c.name;
    } else {
      EXPECT_NE(s.why, "") << c.name;
    }
    EXPECT_NE(s.why.find(c.why), std::string::npos) << c.name << ": " << s.why;
  }
  // A rate in the band with an interval that is not asks for attempts, not for more searching.
  FakeLevel close{{{5, 20}, {6, 45}, {7, 70}}, {}};
  Search s = Bisect(5, 5, 7, Knob::Moves, band, std::ref(close));
  EXPECT_FALSE(s.inside);
  EXPECT_NE(s.why.find("moves 6 wins 0.45"), std::string::npos) << s.why;
  EXPECT_NE(s.why.find("more attempts needed"), std::string::npos) << s.why;
  // Goals: more is harder, so a level too easy goes up.
  std::map<int, int> goals;
  for (int p = 1; p <= 1000; ++p) goals[p] = std::max(0, 100 - p / 3);  // 50 at 150 %
  FakeLevel scaled{goals, {}};
  s = Bisect(100, 1, 1000, Knob::GoalPercent, band, std::ref(scaled));
  ASSERT_TRUE(s.inside) << s.why;
  EXPECT_GT(s.inside->value, 100);
}

// pourfall-sim tune run on a copy of the shipped assets, as a designer runs it.
class SimTuneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("pourfall-tune-test-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    assets = dir / "assets";
    fs::copy(POURFALL_ASSETS_DIR, assets, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(dir); }

  int Sim(std::vector<std::string> args) { return RunSim(std::move(args), dir, out, err); }

  // Few attempts, so a wide band by default: the smallest run that still shows each step.
  // `pick`: the --levels or --level-file.
  std::vector<std::string> Tune(std::vector<std::string> pick, std::vector<std::string> more = {},
                                const std::string& target = "0.20..0.95", const std::string& attempts = "12") {
    std::vector<std::string> args = {"tune",   "--target", target,   "--strategy", "greedy",   "--attempts",   attempts,
                                     "--seed", "3",        "--jobs", "8",          "--assets", assets.string()};
    args.insert(args.end(), pick.begin(), pick.end());
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  fs::path Level(const std::string& id) const { return assets / "levels" / (id + ".json"); }

  // Sets one top-level number of a level file, in the file's own layout.
  void Set(const std::string& id, const std::string& key, int value) {
    LevelJson level = LevelJson::parse(ReadFile(Level(id)));
    level[key] = value;
    std::ofstream(Level(id), std::ios::binary | std::ios::trunc) << LevelText(level);
  }

  std::map<std::string, std::string> LevelFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& f : fs::directory_iterator(assets / "levels")) files[f.path().filename()] = ReadFile(f.path());
    return files;
  }

  // The plain run's word on the levels, with the same bot, attempts and seed.
  nlohmann::json Measured(std::vector<std::string> pick) {
    pick.insert(pick.end(), {"--strategy", "greedy", "--attempts", "12", "--seed", "3", "--jobs", "8", "--assets",
                             assets.string(), "--out", (dir / "report").string()});
    EXPECT_EQ(Sim(pick), kExitOk) << err;
    return nlohmann::json::parse(ReadFile(dir / "report" / "report.json"))["results"];
  }

  // The table's line for a level in the last run's output.
  std::string TableRow(const std::string& id) const {
    const size_t at = out.find("\n" + id + " ");
    return at == std::string::npos ? "" : out.substr(at + 1, out.find('\n', at + 1) - at - 1);
  }

  fs::path dir, assets;
  std::string out, err;
};

TEST_F(SimTuneTest, BringsLevelsOffTheBandIntoItOnceAndLeavesTheRest) {
  Set("007", "Moves", 24);  // far too many
  Set("013", "Moves", 3);   // far too few
  // 006 is in the band as shipped; laid out on one line, any rewrite would show.
  const std::string inBand = LevelJson::parse(ReadFile(Level("006"))).dump() + "\n";
  std::ofstream(Level("006"), std::ios::binary | std::ios::trunc) << inBand;
  const std::map<std::string, std::string> before = LevelFiles();

  // Budgets up to 24 keep the search short.
  const std::vector<std::string> levels = {"--levels", "006,007,013", "--moves", "1..24"};
  ASSERT_EQ(Sim(Tune({"--levels", "006,013", "--moves", "1..24"}, {"--dry-run"})), kExitOk) << err;
  EXPECT_EQ(LevelFiles(), before) << "a dry run writes nothing";
  EXPECT_NE(TableRow("006").find("already in the band"), std::string::npos) << out;
  EXPECT_NE(TableRow("013").find("would write"), std::string::npos) << out;
  EXPECT_NE(err.find("013 moves 3: 0 of 12 won"), std::string::npos) << "a line a trial: " << err;
  const std::string dryTrials = err;

  ASSERT_EQ(Sim(Tune(levels)), kExitOk) << err;
  EXPECT_NE(err.find(dryTrials), std::string::npos) << "the same search, try for try";
  const std::map<std::string, std::string> tuned = LevelFiles();
  EXPECT_EQ(tuned.at("006.json"), inBand);
  for (const char* id : {"007", "013"}) {
    const std::string file = std::string(id) + ".json";
    const LevelJson level = LevelJson::parse(tuned.at(file));
    // Only the moves line differs from the file as it was.
    LevelJson back = level;
    back["Moves"] = LevelJson::parse(before.at(file))["Moves"];
    EXPECT_EQ(LevelText(back), before.at(file)) << id;
    EXPECT_NE(level["Moves"], back["Moves"]) << id;
  }
  EXPECT_LT(LevelJson::parse(tuned.at("007.json"))["Moves"], 24);
  EXPECT_GT(LevelJson::parse(tuned.at("013.json"))["Moves"], 3);
  for (const auto& [name, text] : tuned) {
    if (name != "007.json" && name != "013.json") {
      EXPECT_EQ(text, before.at(name)) << name;
    }
  }
  ASSERT_EQ(Sim(Tune(levels)), kExitOk) << err;
  // It plays each file as written, as the game loads it, and finds it in the band.
  EXPECT_EQ(LevelFiles(), tuned) << "a second run changes nothing";
  EXPECT_NE(out.find("0 level files written"), std::string::npos) << out;
  for (const char* id : {"006", "007", "013"}) {
    EXPECT_NE(TableRow(id).find("already in the band"), std::string::npos) << out;
  }
}

// A designer's own level, tuned where it lies.
TEST_F(SimTuneTest, GoalsScaleInPlaceOfTheMovesInALevelFile) {
  const fs::path mine = dir / "mine.json";
  LevelJson level = LevelJson::parse(ReadFile(Level("007")));
  level["RequiredAnyColor"] = 20;  // ten moves to collect twenty: far too easy
  std::ofstream(mine, std::ios::binary) << LevelText(level);
  const std::map<std::string, std::string> before = LevelFiles();
  ASSERT_EQ(Sim(Tune({"--level-file", mine.string()}, {"--goals"})), kExitOk) << err;
  EXPECT_EQ(LevelFiles(), before) << "the assets are only played";
  const LevelJson tuned = LevelJson::parse(ReadFile(mine));
  EXPECT_EQ(tuned["Moves"], 10);
  EXPECT_GT(tuned["RequiredAnyColor"], 20);
  const nlohmann::json measured = Measured({"--level-file", mine.string()});
  EXPECT_GE(measured[0]["win_rate_95_low"].get<double>(), 0.20) << measured;
  EXPECT_LE(measured[0]["win_rate_95_high"].get<double>(), 0.95) << measured;
}

TEST_F(SimTuneTest, SaysWhyALevelCannotBeTunedAndWritesNothingForIt) {
  const std::map<std::string, std::string> before = LevelFiles();
  // Level 1 is won in far fewer moves than it gives, and in none of one or two.
  EXPECT_EQ(Sim(Tune({"--levels", "001"}, {"--moves", "1..2"})), kExitTuneMissed);
  EXPECT_NE(err.find("001: moves 1..2 cannot reach 0.20..0.95"), std::string::npos) << err;
  EXPECT_EQ(TableRow("001").rfind("001    12   -", 0), 0u) << out;
  EXPECT_EQ(LevelFiles(), before);

  // Too few attempts for the band is said before any level is played.
  EXPECT_EQ(Sim(Tune({"--levels", "001"}, {}, "0.45..0.55", "100")), kExitUsage);
  EXPECT_NE(err.find("give --attempts at least"), std::string::npos) << err;
  EXPECT_EQ(err.find("001 moves"), std::string::npos) << "nothing played: " << err;
}

}  // namespace
}  // namespace pourfall::sim
