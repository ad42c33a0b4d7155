#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../WholeFile.h"
#include "SimExitCodes.h"
#include "SimProcess.h"

namespace pourfall::sim {
namespace {

namespace fs = std::filesystem;

// The built pourfall-sim run as a designer runs it, on the shipped levels.
class SimRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep test processes that run at the same time out
    // of each other's files.
    dir = fs::temp_directory_path() / ("pourfall-sim-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A directory left under the same name by a run that died would otherwise lend its old reports
    // to this test.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the program; its exit code, with its standard error in `err`.
  int Sim(std::vector<std::string> args) {
    std::string out;
    return RunSim(std::move(args), dir, out, err);
  }

  // A small plan: two levels, two bots, a few attempts.
  std::vector<std::string> Plan(const fs::path& out) {
    return {"--levels", "2,007",  "--strategy", "random,greedy", "--attempts",
            "5",        "--seed", "11",         "--out",         out.string()};
  }

  fs::path dir;
  std::string err;
};

// A PNG's width and height from its header; 0 x 0 for a file that is not one.
std::pair<int, int> PngSize(const fs::path& file) {
  const std::string bytes = ReadFile(file);
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return {0, 0};
  auto word = [&](size_t at) {
    int v = 0;
    for (size_t i = at; i < at + 4; ++i) v = v * 256 + static_cast<unsigned char>(bytes[i]);
    return v;
  };
  return {word(16), word(20)};
}

// The report's page and pictures: each level's row carries its opening board
// as the game draws it, and the curve of win rates by play position is shown.
void ExpectPicturesOfTheReport(const fs::path& report, const std::vector<std::string>& levels) {
  const std::string html = ReadFile(report / "report.html");
  for (const std::string& id : levels) {
    const fs::path preview = report / "previews" / (id + ".png");
    EXPECT_EQ(PngSize(preview), std::make_pair(360, 770)) << preview;
    EXPECT_NE(html.find("<img src=\"previews/" + id + ".png\" width=\"120\" height=\"257\" alt=\"level " + id +
                        " as it opens\">"),
              std::string::npos)
        << id;
  }
  EXPECT_GT(PngSize(report / "win-curve.png").first, 0);
  EXPECT_NE(html.find("<img src=\"win-curve.png\""), std::string::npos);
  EXPECT_NE(ReadFile(report / "gnuplot" / "plots.gp").find("'gnuplot/win-curve.dat'"), std::string::npos);
}

TEST_F(SimRunTest, ReportIsTheSameForAnyJobsAndForShardsMerged) {
  std::vector<std::string> one = Plan(dir / "one");
  one.insert(one.end(), {"--jobs", "1"});
  ASSERT_EQ(Sim(one), kExitOk) << err;
  std::vector<std::string> many = Plan(dir / "many");
  many.insert(many.end(), {"--jobs", "4"});
  ASSERT_EQ(Sim(many), kExitOk) << err;
  const std::string report = ReadFile(dir / "one" / "report.json");
  EXPECT_EQ(ReadFile(dir / "many" / "report.json"), report);
  EXPECT_EQ(ReadFile(dir / "many" / "attempts.csv"), ReadFile(dir / "one" / "attempts.csv"));
  for (const char* file : {"report.csv", "report.html", "win-rate.png", "moves-left.png"}) {
    EXPECT_GT(fs::file_size(dir / "one" / file), 100u) << file;
  }
  ExpectPicturesOfTheReport(dir / "one", {"002", "007"});

  nlohmann::json j = nlohmann::json::parse(report);
  ASSERT_EQ(j["results"].size(), 4u);
  EXPECT_EQ(j["results"][0]["level"], "002");
  EXPECT_EQ(j["results"][0]["strategy"], "random");
  EXPECT_EQ(j["results"][3]["level"], "007");
  EXPECT_EQ(j["results"][3]["strategy"], "greedy");
  for (const auto& r : j["results"]) {
    EXPECT_EQ(r["attempts"], 5);
    EXPECT_TRUE(r["stuck"].is_number_integer() && r["attempts_with_holes"].is_number_integer() &&
                r["holes"].is_number_integer())
        << r;
  }

  std::vector<std::string> merge = {"merge", "--out", (dir / "merged").string()};
  for (int i = 1; i <= 3; ++i) {
    const fs::path shard = dir / ("shard" + std::to_string(i));
    std::vector<std::string> args = Plan(shard);
    args.insert(args.end(), {"--shard", std::to_string(i) + "/3"});
    ASSERT_EQ(Sim(args), kExitOk) << err;
    EXPECT_FALSE(fs::exists(shard / "report.json")) << "a shard is not the whole plan";
    EXPECT_FALSE(fs::exists(shard / "previews")) << "merge draws the pictures, once";
    merge.push_back(shard.string());
  }
  ASSERT_EQ(Sim(merge), kExitOk) << err;
  EXPECT_EQ(ReadFile(dir / "merged" / "report.json"), report);
  EXPECT_EQ(ReadFile(dir / "merged" / "attempts.csv"), ReadFile(dir / "one" / "attempts.csv"));
  ExpectPicturesOfTheReport(dir / "merged", {"002", "007"});
  EXPECT_EQ(ReadFile(dir / "merged" / "previews" / "007.png"), ReadFile(dir / "one" / "previews" / "007.png"));

  // A shard short, or one given twice, is refused by name.
  EXPECT_EQ(Sim({"merge", "--out", (dir / "bad").string(), merge[3], merge[4]}), kExitShards);
  EXPECT_NE(err.find("shard 3 of 3 missing"), std::string::npos) << err;
  EXPECT_EQ(Sim({"merge", "--out", (dir / "bad").string(), merge[3], merge[4], merge[4]}), kExitShards);
  EXPECT_NE(err.find("given twice"), std::string::npos) << err;
  // A shard of another plan (another seed) is too.
  std::vector<std::string> other = Plan(dir / "other");
  other[7] = "12";
  other.insert(other.end(), {"--shard", "3/3"});
  ASSERT_EQ(Sim(other), kExitOk) << err;
  EXPECT_EQ(Sim({"merge", "--out", (dir / "bad").string(), merge[3], merge[4], (dir / "other").string()}), kExitShards);
  EXPECT_NE(err.find("a different plan"), std::string::npos) << err;
  // A plan with bytes after it is not read as the plan before them.
  std::ofstream(fs::path(merge[5]) / "plan.json", std::ios::app | std::ios::binary) << std::string("\0{{{{", 5);
  EXPECT_EQ(Sim({"merge", "--out", (dir / "bad").string(), merge[3], merge[4], merge[5]}), kExitShards);
  EXPECT_NE(err.find("plan.json: text after the JSON value at byte"), std::string::npos) << err;
}

// 037 shows a new player its tutorials, which a game process shows only once:
// an attempt must play the same alone or after others in one process.
TEST_F(SimRunTest, AnAttemptPlaysTheSameWhateverRunsBesideIt) {
  auto plan = [&](const char* name, const char* jobs) {
    return std::vector<std::string>{"--levels", "037", "--strategy", "greedy", "--attempts", "8",
                                    "--seed",   "3",   "--jobs",     jobs,     "--out",      (dir / name).string()};
  };
  ASSERT_EQ(Sim(plan("one", "1")), kExitOk) << err;
  ASSERT_EQ(Sim(plan("eight", "8")), kExitOk) << err;
  EXPECT_EQ(ReadFile(dir / "eight" / "attempts.csv"), ReadFile(dir / "one" / "attempts.csv"));
}

TEST_F(SimRunTest, AGameThatFailsOrSaysSomethingElseStopsTheRun) {
  struct Case {
    const char* game;
    const char* says;
  };
  const Case cases[] = {
      {"/bin/false", "exited 1"}, {"/bin/echo", "not a result line"}, {"/no/such/game", "no game program"}};
  for (const Case& c : cases) {
    std::vector<std::string> args = Plan(dir / "out");
    args.insert(args.end(), {"--game", c.game});
    EXPECT_EQ(Sim(args), kExitWorker) << c.game;
    EXPECT_NE(err.find(c.says), std::string::npos) << c.game << ": " << err;
    EXPECT_FALSE(fs::exists(dir / "out" / "report.json")) << c.game;
  }
}

// A picture is not a figure: a preview the game cannot draw leaves every
// figure as it is, the row saying so, and the run ends as an output not written.
TEST_F(SimRunTest, APreviewNotDrawnIsSaidOnItsRowAndLeavesTheFiguresAlone) {
  ASSERT_EQ(Sim(Plan(dir / "drawn")), kExitOk) << err;
  // The game, except that it cannot draw 007.
  const fs::path game = dir / "game.sh";
  std::ofstream(game) << "#!/bin/sh\ncase \" $* \" in *' --preview '*' 007 '*) echo 'cannot draw' >&2; exit 1;; esac\n"
                      << "exec " << fs::path(POURFALL_SIM_PATH).parent_path() / "pourfall"
                      << " \"$@\"\n";
  fs::permissions(game, fs::perms::owner_all);
  std::vector<std::string> args = Plan(dir / "broken");
  args.insert(args.end(), {"--game", game.string()});
  EXPECT_EQ(Sim(args), kExitOutput);
  EXPECT_NE(err.find("level 007: no preview:"), std::string::npos) << err;
  EXPECT_NE(err.find("cannot draw"), std::string::npos) << err;
  EXPECT_EQ(ReadFile(dir / "broken" / "report.json"), ReadFile(dir / "drawn" / "report.json"));
  EXPECT_EQ(ReadFile(dir / "broken" / "report.csv"), ReadFile(dir / "drawn" / "report.csv"));
  const std::string html = ReadFile(dir / "broken" / "report.html");
  EXPECT_NE(html.find("no picture: the game could not draw it"), std::string::npos);
  EXPECT_EQ(html.find("previews/007.png"), std::string::npos);
  EXPECT_EQ(PngSize(dir / "broken" / "previews" / "002.png"), std::make_pair(360, 770));

  // merge of a report folder draws its pictures again, without playing, but
  // only of a level file that is still the one measured.
  const fs::path assets = dir / "assets";
  fs::copy(POURFALL_ASSETS_DIR, assets, fs::copy_options::recursive);
  std::ofstream(assets / "levels" / "007.json", std::ios::app) << "\n";
  EXPECT_EQ(Sim({"merge", "--assets", assets.string(), "--out", (dir / "again").string(), (dir / "broken").string()}),
            kExitOutput);
  EXPECT_NE(err.find("007.json has changed since it was measured"), std::string::npos) << err;
  EXPECT_EQ(ReadFile(dir / "again" / "report.json"), ReadFile(dir / "drawn" / "report.json"));
  EXPECT_EQ(ReadFile(dir / "again" / "previews" / "002.png"), ReadFile(dir / "drawn" / "previews" / "002.png"));
  EXPECT_FALSE(fs::exists(dir / "again" / "previews" / "007.png"));
  // A game program that cannot even start leaves every row without its picture, and the merge still ends.
  const fs::path notAProgram = dir / "not-a-program";
  std::ofstream(notAProgram) << "not a program\n";
  fs::permissions(notAProgram, fs::perms::owner_all);
  EXPECT_EQ(
      Sim({"merge", "--game", notAProgram.string(), "--out", (dir / "again").string(), (dir / "broken").string()}),
      kExitOutput);
  EXPECT_NE(err.find("level 002: no preview: cannot start"), std::string::npos) << err;
  EXPECT_EQ(Sim({"merge", "--out", (dir / "again").string(), (dir / "broken").string()}), kExitOk) << err;
  ExpectPicturesOfTheReport(dir / "again", {"002", "007"});
}

TEST_F(SimRunTest, BadLevelsAndBrokenAssetsAreNamed) {
  std::vector<std::string> args = Plan(dir / "out");
  // Level 2 is good, so the message must pick out the one that is not.
  args[1] = "2,099";
  EXPECT_EQ(Sim(args), kExitUsage);
  EXPECT_NE(err.find("\"099\""), std::string::npos) << err;

  const fs::path assets = dir / "assets";
  // The test breaks a level in a copy, so the shipped assets stay whole for other tests.
  fs::copy(POURFALL_ASSETS_DIR, assets, fs::copy_options::recursive);
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // program starts. Level 007 is part of the plan, so the run has to read it.
  std::ofstream(assets / "levels" / "007.json") << R"({"Moves": "many"})";
  args = Plan(dir / "out");
  args.insert(args.end(), {"--assets", assets.string()});
  EXPECT_EQ(Sim(args), kExitAssets);
  EXPECT_NE(err.find("levels/007.json"), std::string::npos) << err;
  EXPECT_NE(err.find("Moves"), std::string::npos) << err;
}

// Each row of a report.csv from its third field on: the figures without the
// level's id and position.
std::vector<std::string> Figures(const std::string& csv) {
  std::vector<std::string> rows;
  std::istringstream in(csv);
  for (std::string line; std::getline(in, line);) rows.push_back(line.substr(line.find(',', line.find(',') + 1)));
  return rows;
}

TEST_F(SimRunTest, ALevelFileMeasuresAsTheShippedLevelItCopies) {
  const fs::path file = dir / "mine.json";
  fs::copy_file(fs::path(POURFALL_ASSETS_DIR) / "levels" / "007.json", file);
  auto plan = [&](std::vector<std::string> levels, const fs::path& out) {
    levels.insert(levels.end(),
                  {"--strategy", "random,greedy", "--attempts", "4", "--seed", "11", "--out", out.string()});
    return levels;
  };
  ASSERT_EQ(Sim(plan({"--level-file", file.string()}, dir / "file")), kExitOk) << err;
  ASSERT_EQ(Sim(plan({"--levels", "007"}, dir / "id")), kExitOk) << err;
  const std::string byFile = ReadFile(dir / "file" / "report.csv");
  EXPECT_NE(byFile.find("\nmine,"), std::string::npos) << "the row is named after the file";
  EXPECT_EQ(Figures(byFile), Figures(ReadFile(dir / "id" / "report.csv")));
  ASSERT_EQ(Sim(plan({"--level-file", file.string()}, dir / "again")), kExitOk) << err;
  EXPECT_EQ(ReadFile(dir / "again" / "report.json"), ReadFile(dir / "file" / "report.json"));

  // Beside --levels it is added, so its id must not be one of theirs.
  fs::copy_file(file, dir / "007.json");
  EXPECT_EQ(Sim(plan({"--levels", "2,007", "--level-file", (dir / "007.json").string()}, dir / "both")), kExitUsage);
  EXPECT_NE(err.find("rename the file"), std::string::npos) << err;
  std::ofstream(file) << R"({"Moves": "many"})";
  EXPECT_EQ(Sim(plan({"--level-file", file.string()}, dir / "bad")), kExitAssets);
  EXPECT_NE(err.find(file.string() + ": /Moves: expected a whole number"), std::string::npos) << err;
}

}  // namespace
}  // namespace pourfall::sim
