#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../WholeFile.h"
#include "SimExitCodes.h"

extern char** environ;

namespace pourfall::sim {
namespace {

namespace fs = std::filesystem;

// The built pourfall-sim run as a designer runs it, on the shipped levels.
class SimRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("pourfall-sim-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the program; its exit code, with its standard error in `err`.
  int Sim(std::vector<std::string> args) {
    const fs::path errFile = dir / "stderr.txt";
    args.insert(args.begin(), POURFALL_SIM_PATH);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    err = ReadFile(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // A small plan: two levels, two bots, a few attempts.
  std::vector<std::string> Plan(const fs::path& out) {
    return {"--levels", "2,007",  "--strategy", "random,greedy", "--attempts",
            "5",        "--seed", "11",         "--out",         out.string()};
  }

  fs::path dir;
  std::string err;
};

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
    merge.push_back(shard.string());
  }
  ASSERT_EQ(Sim(merge), kExitOk) << err;
  EXPECT_EQ(ReadFile(dir / "merged" / "report.json"), report);
  EXPECT_EQ(ReadFile(dir / "merged" / "attempts.csv"), ReadFile(dir / "one" / "attempts.csv"));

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

TEST_F(SimRunTest, BadLevelsAndBrokenAssetsAreNamed) {
  std::vector<std::string> args = Plan(dir / "out");
  args[1] = "2,099";
  EXPECT_EQ(Sim(args), kExitUsage);
  EXPECT_NE(err.find("\"099\""), std::string::npos) << err;

  const fs::path assets = dir / "assets";
  fs::copy(POURFALL_ASSETS_DIR, assets, fs::copy_options::recursive);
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
