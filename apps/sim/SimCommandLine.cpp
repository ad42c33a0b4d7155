/*
 * Turns the command line into SimOptions and refuses options that clash. Describe declares the
 * options once, for both parsing and the help text. The validators check each value's form while
 * CLI11 parses; spans and shards stay as text in Raw and are read again afterwards by the same
 * functions that checked them. ParseSimCommandLine then applies the rules between options, which
 * need the whole line to be known.
 */
#include "SimCommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "ParseArguments.h"
#include "SimExitCodes.h"
#include "util/MessageText.h"

namespace pourfall::sim {
namespace {

// Values kept as typed until the parse is over, since each holds two numbers in one text. An empty
// one means the option was not given, because the validators refuse empty text.
struct Raw {
  std::string shard;
  std::string target;
  std::string moves;
};

// "LOW..HIGH", LOW below HIGH (moves: LOW up to HIGH), both within [min, max].
std::optional<std::pair<double, double>> ParseSpan(const std::string& text, double min, double max, bool whole) {
  // The first .. splits the text, so 0.40..0.60 parts into 0.40 and 0.60 with their single points
  // intact.
  const size_t dots = text.find("..");
  if (dots == std::string::npos) return std::nullopt;
  auto number = [&](const std::string& part, double& value) {
    char* end = nullptr;
    value = std::strtod(part.c_str(), &end);
    // strtod stops at the first character it cannot use, and that must be the end of the part, so
    // 5x is refused.
    return !part.empty() && end == part.c_str() + part.size() && (!whole || value == std::floor(value));
  };
  double low = 0, high = 0;
  // The range test is a negated whole so that nan, for which such comparisons are false, is
  // refused too.
  if (!number(text.substr(0, dots), low) || !number(text.substr(dots + 2), high) || !(low >= min && high <= max) ||
      !(whole ? low <= high : low < high)) {
    return std::nullopt;
  }
  return std::pair(low, high);
}

// CLI11 takes an empty string as accepted and other text as the error message. A band needs some
// width, so 0.5..0.5 is refused.
const CLI::Validator kTarget(
    [](std::string& text) -> std::string {
      return ParseSpan(text, 0, 1, false) ? "" : "wants LOW..HIGH with 0 <= LOW < HIGH <= 1, not \"" + text + "\"";
    },
    "");

// Here LOW may equal HIGH: 20..20 allows a single budget.
const CLI::Validator kMoves(
    [](std::string& text) -> std::string {
      return ParseSpan(text, 1, 1000000, true)
                 ? ""
                 : "wants LOW..HIGH, whole, 1 <= LOW <= HIGH <= 1000000, not \"" + text + "\"";
    },
    "");

const CLI::Validator kStrategy(
    [](std::string& text) -> std::string {
      return StrategyRank(text) < static_cast<int>(kStrategies.size())
                 ? ""
                 : "wants random, greedy or lookahead, not " + Quote(text);
    },
    "");

// Reads I/N, counted from 1. The extra %c catches trailing text: 2/3 converts two items and
// passes, 2/3x converts three and is refused.
std::optional<Shard> ParseShard(const std::string& text) {
  Shard s;
  char rest = 0;
  if (std::sscanf(text.c_str(), "%d/%d%c", &s.index, &s.count, &rest) != 2 || s.count < 1 || s.count > 100000 ||
      s.index < 1 || s.index > s.count) {
    return std::nullopt;
  }
  return s;
}

const CLI::Validator kShard(
    [](std::string& text) -> std::string {
      return ParseShard(text) ? "" : "wants I/N with 1 <= I <= N, not " + Quote(text);
    },
    "");

const CLI::Validator kNotEmpty(
    [](std::string& text) -> std::string { return text.empty() ? "wants a name, not \"\"" : ""; }, "");

std::string Footer() {
  return "Each attempt is one game process's bot attempt: pourfall --headless --autoplay BOT --level-id ID --attempts "
         "K --seed X (--level-file FILE for the --level-file level).\n"
         "Each level's opening board is pourfall --preview FILE --level-id ID --seed X, drawn beside the attempts.\n"
         "A --shard run writes plan.json, attempts.csv and timing.json; merge makes the report from every shard's "
         "folder and draws the previews.\n\n" +
         ExitCodesHelp(kExitCodes);
}

// Binds the options to o and raw by reference, so both must still exist when the returned app
// parses. Defaults come from SimOptions and stay when an option is absent; the defaults named in
// the help texts are written by hand and must be changed along with them.
std::unique_ptr<CLI::App> Describe(SimOptions& o, Raw& raw) {
  auto app = std::make_unique<CLI::App>(
      "pourfall-sim: plays levels with the game's bots, headless, and reports how hard each is.", "pourfall-sim");
  app->set_help_flag("-h,--help", "print this help and exit");
  app->add_option(
         "--levels", o.levels,
         "level ids (007), play-order positions (5), ranges of either (3-7) or all, comma-separated (default: all)")
      ->check(kNotEmpty)
      ->type_name("LIST");
  app->add_option("--level-file", o.levelFile,
                  "also measure the level in FILE, which need not be in the assets, as id FILE's stem; alone, "
                  "only it (default: none)")
      ->check(kNotEmpty)
      ->type_name("FILE");
  app->add_option("--attempts", o.attempts, "attempts per level and bot, seeds seed to seed + K - 1 (default: 100)")
      ->check(InRange(1, 1000000))
      ->type_name("K");
  app->add_option("--strategy", o.strategies,
                  "bots: random, greedy or lookahead, comma-separated or repeated (default: random,greedy)")
      ->delimiter(',')
      ->check(kStrategy)
      ->type_name("BOT");
  app->add_option("--seed", o.seed, "the first attempt's seed, the same for every level and bot (default: 1)")
      ->check(InRange(0, 1e15))
      ->type_name("N");
  app->add_option("--jobs", o.jobs, "game processes at once (default: one per core)")
      ->check(InRange(1, 4096))
      ->type_name("N");
  app->add_option("--assets", o.assets, "assets folder (default: the shipped assets)")
      ->check(kNotEmpty)
      ->type_name("DIR");
  app->add_option("--out", o.out, "folder the report is written to, made if missing (default: sim-report)")
      ->check(kNotEmpty)
      ->type_name("DIR");
  app->add_option("--game", o.game, "the game program (default: pourfall beside this program)")
      ->check(kNotEmpty)
      ->type_name("PATH");
  app->add_option("--shard", raw.shard,
                  "play only the I-th of N near-equal parts of the attempts, for merge (default: all of them)")
      ->check(kShard)
      ->type_name("I/N");

  CLI::App* merge =
      app->add_subcommand("merge", "make the report in --out from the folders of every --shard run of one plan");
  merge->add_option("shards", o.shardDirs, "the shard runs' --out folders")
      ->required()
      ->check(kNotEmpty)
      ->type_name("DIR");
  // Bound to the same variable as the run's --out, so the folder may be given before or after the
  // word merge.
  merge->add_option("--out", o.out, "folder the report is written to (default: sim-report)")
      ->check(kNotEmpty)
      ->type_name("DIR");
  // The levels' opening boards are drawn at merge, by this machine's game.
  merge
      ->add_option("--game", o.game, "the game program that draws the previews (default: pourfall beside this program)")
      ->check(kNotEmpty)
      ->type_name("PATH");
  merge->add_option("--assets", o.assets, "assets folder the previews are drawn from (default: the shipped assets)")
      ->check(kNotEmpty)
      ->type_name("DIR");
  merge->add_option("--jobs", o.jobs, "game processes at once drawing previews (default: one per core)")
      ->check(InRange(1, 4096))
      ->type_name("N");
  merge->set_help_flag("-h,--help", "print this help and exit");

  CLI::App* tune = app->add_subcommand(
      "tune",
      "set each level's moves (or goals) so one bot's win rate lands in --target, and write the level files "
      "in --assets; takes --levels, --level-file, --attempts, --strategy (one bot), --seed, --jobs, --assets, --game");
  // The run's own options are read after `tune` too.
  tune->fallthrough();
  tune->add_option("--target", raw.target, "the win-rate band, e.g. 0.40..0.60")
      ->required()
      ->check(kTarget)
      ->type_name("LOW..HIGH");
  tune->add_option("--moves", raw.moves, "the move budgets tune may set (default: 1..200)")
      ->check(kMoves)
      ->type_name("LOW..HIGH");
  tune->add_flag("--goals", o.goals,
                 "scale every goal amount the level writes by one factor (1 % to 1000 %) in place of the moves");
  tune->add_flag("--dry-run", o.dryRun, "print the table of what would change; write nothing");
  tune->set_help_flag("-h,--help", "print this help and exit");
  // Last, so the steps do not repeat it.
  app->footer(Footer());
  return app;
}

}  // namespace

SimParseResult ParseSimCommandLine(const std::vector<std::string>& args) {
  SimParseResult r;
  SimOptions& o = r.options;
  Raw raw;
  auto app = Describe(o, raw);
  // A bad line or --help ends here, so the checks below deal only with options that passed their
  // validators.
  if (!ParseArguments(*app, args, o.help, r.error) || o.help) return r;
  o.merge = app->got_subcommand("merge");
  if (o.merge) {
    // These belong to the main command, so a line such as --seed 5 merge A parses and has to be
    // refused here.
    for (const char* name : {"--levels", "--level-file", "--attempts", "--strategy", "--seed", "--shard"}) {
      if (app->count(name) > 0) {
        r.error = std::string("merge takes the plan from the shard folders, not ") + name;
        return r;
      }
    }
  }
  // o.levels holds all by default, so its text cannot tell whether --levels was given;
  // PickRunLevels needs that to know whether a level file is measured alone.
  o.levelsGiven = app->count("--levels") > 0;
  if (!raw.shard.empty()) o.shard = ParseShard(raw.shard);
  // Each bot once, in the report's order.
  std::sort(o.strategies.begin(), o.strategies.end(),
            [](const std::string& a, const std::string& b) { return StrategyRank(a) < StrategyRank(b); });
  // unique drops only neighbours, hence the sort before it: greedy,random,greedy leaves each name
  // once.
  o.strategies.erase(std::unique(o.strategies.begin(), o.strategies.end()), o.strategies.end());
  o.tune = app->got_subcommand("tune");
  if (o.tune) {
    // tune falls through to the run's options, so these two parse without an error even after the
    // word tune.
    for (const char* name : {"--out", "--shard"}) {
      if (app->count(name) > 0) {
        r.error = std::string("tune writes the level files, so it takes no ") + name;
        return r;
      }
    }
    // The default is two bots, so tune needs --strategy given. Repeats are already gone, so
    // greedy,greedy passes as one bot.
    if (app->count("--strategy") == 0 || o.strategies.size() != 1) {
      r.error = "tune plays one bot: give --strategy random, greedy or lookahead";
      return r;
    }
    if (o.goals && !raw.moves.empty()) {
      r.error = "tune --goals keeps the moves; drop --moves";
      return r;
    }
    // Cannot be empty: tune requires --target, and kTarget has accepted the same text by the same
    // rules.
    const auto target = ParseSpan(raw.target, 0, 1, false);
    o.targetLow = target->first, o.targetHigh = target->second;
    // Without --moves the text is empty and holds no .., so the defaults 1 and 200 stay.
    if (const auto moves = ParseSpan(raw.moves, 1, 1000000, true)) {
      o.movesLow = static_cast<int>(moves->first), o.movesHigh = static_cast<int>(moves->second);
    }
  }
  return r;
}

std::string SimHelp() {
  SimOptions o;
  Raw raw;
  // o and raw are there only for Describe to bind to; nothing is parsed into them.
  auto app = Describe(o, raw);
  // The steps' own options are listed after the run's.
  std::string text = app->help();
  for (const char* step : {"merge", "tune"}) text += "\n" + app->get_subcommand(step)->help();
  return text;
}

}  // namespace pourfall::sim
