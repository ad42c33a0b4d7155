/*
 * Tests the text the simulator reads and the plan it makes from it: the game's result lines, the
 * attempts CSV, the --levels list, the split into shards and the command line. It works on strings
 * and in-memory values, without starting a game. The level and shard tests share the six-level
 * play order from Order(), in which ids and positions drift apart after the third level.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Attempt.h"
#include "Plan.h"
#include "PlayOrder.h"
#include "SimCommandLine.h"

namespace pourfall::sim {
namespace {

TEST(SimResultLine, ReadsTheGamesLineAndNothingElse) {
  std::optional<Attempt> a = ParseResultLine(
      "level=11 result=lost moves_left=9 currency_earned=85 frames=213 goals_open=4 moves_used=6 stuck=1 holes=3");
  // Ends the test if nothing was parsed, since the optional is dereferenced from here on.
  ASSERT_TRUE(a);
  EXPECT_EQ(a->position, 11);
  EXPECT_FALSE(a->won);
  EXPECT_EQ(a->movesLeft, 9);
  EXPECT_EQ(a->currencyEarned, 85);
  EXPECT_EQ(a->frames, 213);
  EXPECT_EQ(a->goalsOpen, 4);
  EXPECT_EQ(a->movesUsed, 6);
  EXPECT_TRUE(a->stuck);
  EXPECT_EQ(a->holes, 3);
  // Most of these spoil a good line in one place. Missing fields, a trailing letter, a negative
  // count, a flag other than 0 or 1 and a number too large for a 32-bit int are all refused, and
  // so is the right set of fields in another order.
  for (const char* bad :
       {"level=11 result=won moves_left=9 currency_earned=85 frames=213",  // a game without the newer fields
        "level=11 result=won moves_left=9 currency_earned=85 frames=213 goals_open=0 moves_used=6",
        "level=11 result=tie moves_left=9 currency_earned=85 frames=213 goals_open=0 moves_used=6 stuck=0 holes=0",
        "level=11 result=won moves_left=-1 currency_earned=85 frames=213 goals_open=0 moves_used=6 stuck=0 holes=0",
        "level=11 result=won moves_left=9x currency_earned=85 frames=213 goals_open=0 moves_used=6 stuck=0 holes=0",
        "level=11 result=won moves_left=99999999999 currency_earned=85 frames=213 goals_open=0 moves_used=6 stuck=0 "
        "holes=0",
        "level=11 result=won moves_left=9 currency_earned=85 frames=213 goals_open=0 moves_used=6 stuck=2 holes=0",
        "level=11 result=won moves_left=9 currency_earned=85 frames=213 goals_open=0 moves_used=6 stuck=0 holes=-1",
        "level=11 result=won moves_left=9 currency_earned=85 frames=213 goals_open=0 moves_used=6 holes=0 stuck=0",
        "frames=213 result=won moves_left=9 currency_earned=85 level=11 goals_open=0 moves_used=6 stuck=0 holes=0",
        "won=3 lost=1", ""}) {
    EXPECT_FALSE(ParseResultLine(bad)) << bad;
  }
  // The summary is a kind of line of its own: ParseResultLine refuses it above, and here it needs
  // both counts.
  EXPECT_TRUE(IsSummaryLine("won=3 lost=1"));
  EXPECT_FALSE(IsSummaryLine("won=3"));
}

TEST(SimAttemptsCsv, ReadsBackWhatItWritesAndNamesTheLineAndFieldOfABadOne) {
  Attempt a;
  a.levelId = "013";
  a.position = 7;
  a.strategy = "random";
  a.index = 4;
  a.won = true;
  a.movesLeft = 2;
  a.movesUsed = 10;
  a.currencyEarned = 55;
  a.frames = 900;
  // The second row gives stuck and holes values other than their defaults, so losing either column
  // on the way would show.
  Attempt stuck = a;
  stuck.won = false;
  stuck.stuck = true;
  stuck.holes = 2;
  std::string error;
  auto back = ReadAttemptsCsv(AttemptsCsv({a, stuck}), "attempts.csv", error);
  ASSERT_TRUE(back) << error;
  ASSERT_EQ(back->size(), 2u);
  // Comparing the text written from both lists covers every column of the CSV at once.
  EXPECT_EQ(AttemptsCsv(*back), AttemptsCsv({a, stuck}));
  EXPECT_TRUE((*back)[1].stuck);
  EXPECT_EQ((*back)[1].holes, 2);

  std::string text = AttemptsCsv({a});
  text.replace(text.find(",random,"), 8, ",clever,");
  EXPECT_FALSE(ReadAttemptsCsv(text, "s/attempts.csv", error));
  EXPECT_EQ(error, "s/attempts.csv: line 2: field strategy is not valid");
  text = AttemptsCsv({stuck});
  // Searches from the end because stuck and holes are the last two columns, and earlier ones could
  // hold the same digits.
  text.replace(text.rfind(",1,2"), 4, ",yes,2");
  EXPECT_FALSE(ReadAttemptsCsv(text, "s/attempts.csv", error));
  EXPECT_EQ(error, "s/attempts.csv: line 2: field stuck is not valid");
  EXPECT_FALSE(ReadAttemptsCsv("level\n", "s/attempts.csv", error));
  EXPECT_NE(error.find("line 1"), std::string::npos);
}

std::vector<LevelEntry> Order() {
  std::vector<LevelEntry> order;
  // The position is the list's size before the push plus one: 007 gets 4, 013 gets 5 and 010 gets
  // 6.
  for (const char* id : {"001", "002", "003", "007", "013", "010"})
    order.push_back({id, static_cast<int>(order.size()) + 1, "", ""});
  return order;
}

std::vector<std::string> Ids(const std::vector<LevelEntry>& levels) {
  std::vector<std::string> ids;
  for (const LevelEntry& l : levels) ids.push_back(l.id);
  return ids;
}

TEST(SimPickLevels, TakesIdsPositionsRangesAndAllInPlayOrder) {
  struct Case {
    const char* list;
    std::vector<std::string> ids;
  };
  // An id wins over a position, so "010" is the sixth level while "5" is the fifth, 013. Ranges
  // run along the play order: "007-010" covers positions 4 to 6 and takes in 013. Repeats are
  // dropped.
  const Case cases[] = {
      {"all", {"001", "002", "003", "007", "013", "010"}},
      {"007", {"007"}},
      {"5", {"013"}},
      {"010,1", {"001", "010"}},  // an id before a position, and play order kept
      {"2-4", {"002", "003", "007"}},
      {"007-010", {"007", "013", "010"}},
      {"3,3,2-3", {"002", "003"}},
  };
  for (const Case& c : cases) {
    std::string error;
    auto picked = PickLevels(Order(), c.list, error);
    ASSERT_TRUE(picked) << c.list << ": " << error;
    EXPECT_EQ(Ids(*picked), c.ids) << c.list;
  }
  // 7 is one past the end, 099 is no id here, 4-2 runs backward, and an empty item is refused even
  // between good ones.
  for (const char* bad : {"0", "7", "099", "4-2", "1-", "abc", "", "1,,2"}) {
    std::string error;
    EXPECT_FALSE(PickLevels(Order(), bad, error)) << bad;
    EXPECT_NE(error.find("--levels"), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(PickLevels(Order(), "1,\x1b[2J", error));
  // The message must begin with the offending item alone, in escaped form, not the whole list.
  EXPECT_EQ(error.find("--levels: \"\\u001b[2J\" is neither"), 0u) << error;
}

TEST(SimShards, EveryShardCountCoversEachAttemptOnceInOrder) {
  Plan plan;
  plan.levels = Order();
  plan.strategies = {"random", "greedy"};
  plan.attempts = 7;
  // Six levels, two strategies and 7 attempts make 84. A count of 5 does not divide that evenly,
  // and 100 asks for more shards than there are attempts, so some come out empty.
  for (int count : {1, 2, 3, 5, 84, 100}) {
    std::vector<std::tuple<size_t, size_t, int>> seen;
    for (int index = 1; index <= count; ++index) {
      // Units hold at most 3 attempts, so the 7 of one level and strategy need at least three
      // units.
      for (const WorkUnit& u : ShardUnits(plan, {index, count}, 3)) {
        EXPECT_GE(u.count, 1);
        EXPECT_LE(u.count, 3);
        for (int i = 0; i < u.count; ++i) seen.emplace_back(u.level, u.strategy, u.first + i);
      }
    }
    // The right total, sorted order and no duplicates together show that nothing is lost or played
    // twice, and that the shards, taken in turn, follow the plan's order.
    ASSERT_EQ(static_cast<int64_t>(seen.size()), TotalAttempts(plan)) << count << " shards";
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << count << " shards";
    EXPECT_EQ(std::set(seen.begin(), seen.end()).size(), seen.size()) << count << " shards";
  }
}

TEST(SimCommandLine, ReadsTheOptionsAndRefusesWhatCannotBeRun) {
  // Strategies may come comma-separated, in repeated options or both; the lists are joined.
  SimParseResult r = ParseSimCommandLine(
      {"--strategy", "greedy,random", "--strategy", "lookahead", "--attempts", "5", "--shard", "2/4"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.strategies, (std::vector<std::string>{"random", "greedy", "lookahead"}))
      << "report order, each once";
  EXPECT_EQ(r.options.attempts, 5);
  ASSERT_TRUE(r.options.shard);
  EXPECT_EQ(r.options.shard->index, 2);
  EXPECT_EQ(r.options.shard->count, 4);
  EXPECT_FALSE(r.options.merge);

  SimParseResult m = ParseSimCommandLine({"merge", "--out", "r", "a", "b"});
  ASSERT_EQ(m.error, "");
  EXPECT_TRUE(m.options.merge);
  // Folders after merge are positional and keep the order in which they were typed.
  EXPECT_EQ(m.options.shardDirs, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(m.options.out, "r");

  // Shard numbers start at 1 and end at the count, so 0/4 and 5/4 both fail. merge needs at least
  // one folder and does not go with --attempts.
  const std::vector<std::vector<std::string>> bad = {
      {"--strategy", "clever"}, {"--shard", "5/4"}, {"--shard", "0/4"}, {"--shard", "1"},
      {"--attempts", "0"},      {"--jobs", "0"},    {"merge"},          {"--attempts", "5", "merge", "a"},
      {"--levels", ""}};
  for (const auto& args : bad) {
    EXPECT_NE(ParseSimCommandLine(args).error, "") << args.front() << " " << args.back();
  }
}

}  // namespace
}  // namespace pourfall::sim
