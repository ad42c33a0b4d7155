/*
 * Turns the program's words into filled-in Options, or into a message saying why the line is
 * refused. Describe binds each option to a field of Options, or to a plain value in Raw when the
 * text needs converting or its absence matters. Checks come in three layers: validators judge one
 * value, excludes and needs judge options against each other, and Contradiction judges the
 * finished Options. The first two act during the parse; ParseCommandLine then converts Raw,
 * relying on the validators having passed, and calls Contradiction last. Help builds the same
 * description without parsing anything.
 */
#include "CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "ExitCodes.h"
#include "ParseArguments.h"
#include "app/ForkedTrial.h"
#include "level/GameData.h"
#include "util/MessageText.h"

namespace pourfall {
namespace {

// Values read into plain variables first, for the options whose absence means something.
struct Raw {
  long frames = 0;
  int level = 0;
  int attempts = 1;
  // Parsed even when --size is absent, so this text is what sets the default width and height. The
  // help text repeats it by hand.
  std::string size = "720x1280";
  std::string autoplay;
  std::string consent;
  std::vector<std::string> sets;
};

// The trailing %c catches leftovers: "720x1280" converts two fields and passes, "720x1280p"
// converts three and "720x" only one, so both are refused. Both sides must lie in 16 to 8192, ends
// included.
const CLI::Validator kSize(
    [](std::string& text) -> std::string {
      int w = 0, h = 0;
      char rest = 0;
      if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &rest) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192) {
        return "wants WIDTHxHEIGHT in pixels (16 to 8192), not " + Quote(text);
      }
      // To CLI11 an empty string from a validator means the value is accepted; other text is the
      // complaint.
      return "";
    },
    "");

const CLI::Validator kStrategy(
    [](std::string& text) -> std::string {
      return ParseAutoPlayStrategy(text) ? "" : "wants random, greedy or lookahead, not " + Quote(text);
    },
    "");

// Tests for the '=', then the key, then the value, so the message names the first thing wrong. The
// split is at the first '=': "A=b=c" is key "A" with value "b=c". ParseCommandLine repeats these
// lookups without testing them, so loosening a check here would break it there.
const CLI::Validator kStoreSetting(
    [](std::string& text) -> std::string {
      auto eq = text.find('=');
      if (eq == std::string::npos) return "wants KEY=VALUE, not " + Quote(text);
      auto info = GameData::FindKey(text.substr(0, eq));
      if (!info) return "no player-data key " + Quote(text.substr(0, eq));
      if (!info->Parse(text.substr(eq + 1)))
        return Quote(text.substr(eq + 1)) + " is not a value for " + std::string(info->key);
      return "";
    },
    "");

// Shared by kConsent and ParseCommandLine, so the words accepted and the words converted cannot
// drift apart. The match is exact, capitals included.
std::optional<ConsentAnswer> ParseConsent(const std::string& text) {
  if (text == "skip") return ConsentAnswer::Skip;
  if (text == "allow") return ConsentAnswer::Allow;
  if (text == "decline") return ConsentAnswer::Decline;
  return std::nullopt;
}

const CLI::Validator kConsent(
    [](std::string& text) -> std::string {
      return ParseConsent(text) ? "" : "wants skip, allow or decline, not " + Quote(text);
    },
    "");

// An empty string in Options stands for an option not given, so an explicit "" would pass
// unnoticed as if the option were absent.
const CLI::Validator kNotEmpty(
    [](std::string& text) -> std::string { return text.empty() ? "wants a name, not \"\"" : ""; }, "");

// The whole command line: one line per option, writing into `o` and `raw`.
std::unique_ptr<CLI::App> Describe(Options& o, Raw& raw) {
  // The options keep references to `o` and `raw`, so both must outlive the parse. Defaults named
  // in the help are written out by hand: changing one means changing its words too.
  auto app =
      std::make_unique<CLI::App>("Pourfall: pour the bottles into the glasses before the moves run out.", "pourfall");
  app->footer(ExitCodesHelp(kExitCodes));
  app->set_help_flag("-h,--help", "print this help and exit");
  // An ordinary flag, unlike --help: it does not cut the parse short, so the rest of the line is
  // still checked.
  app->add_flag("--version", o.version, "print the version and exit");

  const char* run = "Running";
  app->add_flag("--headless", o.headless, "no window and no sound device; frames advance by --dt (default: off)")
      ->group(run);
  // Zero is a valid budget: the run is set up and ends without playing a frame.
  app->add_option("--frames", raw.frames,
                  "stop after N frames (default: run on; headless: 1, or to the bot's or replay's end)")
      ->check(InRange(0, 1e12))
      ->type_name("N")
      ->group(run);
  app->add_option("--dt", o.dt, "seconds per headless frame, 0.001 to 1 (default: 1/60)")
      ->check(InRange(kShortestDt, kLongestDt))
      ->type_name("SECONDS")
      ->group(run);
  app->add_option("--seed", o.seed, "seed of the random generator (default: from the clock, logged)")
      ->check(InRange(0, 1.8e19))
      ->type_name("N")
      ->group(run);
  app->add_option("--size", raw.size, "screen size in pixels (default: 720x1280)")
      ->check(kSize)
      ->type_name("WxH")
      ->group(run);
  app->add_option("--data-dir", o.dataDir,
                  "player data folder (default: the player's; in memory for --autoplay and --input)")
      ->check(kNotEmpty)
      ->type_name("DIR")
      ->group(run);
  app->add_option("--assets", o.assetsDir, "assets folder (default: the shipped assets)")
      ->check(kNotEmpty)
      ->type_name("DIR")
      ->group(run);
  app->add_flag("--check-assets", o.checkAssets,
                "validate the assets (and the --level-file), list every problem, and exit (default: off)")
      ->group(run);
  app->add_flag("--demo", o.demo, "the presentation demo instead of the game (default: off)")->group(run);
  app->add_option("--consent", raw.consent,
                  "answer the privacy question: skip, allow or decline analytics (default: a player in a window is "
                  "asked; other runs skip)")
      ->check(kConsent)
      ->type_name("ANSWER")
      ->group(run);
  app->add_flag("--dev", o.dev,
                "a developer's run: clears the player data at start, N and P skip levels, the board area is outlined "
                "(default: off)")
      ->group(run);
  app->add_flag("--log-haptics", o.logHaptics, "print every vibration played (default: off)")->group(run);

  const char* levels = "Levels and player data";
  // The pointer is kept so that --level-id and --level-file can exclude this option. Counting
  // starts at 1; the run subtracts one to get the progress it plays.
  auto* level =
      app->add_option("--level", raw.level,
                      "play the Nth level of the play order this run, progress untouched (default: the player's next)")
          ->check(InRange(1, 1000000))
          ->type_name("N")
          ->group(levels);
  auto* levelId =
      app->add_option("--level-id", o.levelId,
                      "play levels/ID.json, listed in levels.json, this run; progress untouched (default: none)")
          ->type_name("ID")
          ->excludes(level)
          ->group(levels);
  app->add_option("--level-file", o.levelFile,
                  "play the level in FILE, which need not be in the assets, checked as --check-assets checks a "
                  "shipped level; it plays after the play order, on a copy of the player data that is never saved "
                  "(default: none)")
      ->check(kNotEmpty)
      ->type_name("FILE")
      ->excludes(level)
      ->excludes(levelId)
      ->group(levels);
  // An option that fills a vector would otherwise take several words after one flag. With extra
  // arguments off, each --set takes one, and a second setting needs its own --set.
  app->add_option("--set", raw.sets, "write player data before the game starts; repeatable (default: none)")
      ->check(kStoreSetting)
      ->type_name("KEY=VALUE")
      ->allow_extra_args(false)
      ->group(levels);
  app->add_flag("--reset-tutorials", o.resetTutorials,
                "mark every tutorial not yet seen, after --set, so they all show again (default: off)")
      ->group(levels);
  // The name is looked up as this line runs, so --reset-tutorials has to be declared before it.
  app->add_flag("--skip-tutorials", o.skipTutorials,
                "mark every tutorial seen, after --set, so none shows (default: off)")
      ->excludes("--reset-tutorials")
      ->group(levels);

  const char* bot = "Bot, replays and outputs";
  auto* autoplay = app->add_option("--autoplay", raw.autoplay,
                                   "the bot plays, random, greedy or lookahead (headless; tries each move on a copy of "
                                   "the game), until the level is won or lost (default: you play)")
                       ->check(kStrategy)
                       ->type_name("BOT")
                       ->group(bot);
  app->add_option("--attempts", raw.attempts, "bot attempts, with seeds seed, seed + 1, ... (default: 1)")
      ->check(InRange(1, 1000000))
      ->type_name("K")
      ->needs(autoplay)
      ->group(bot);
  // The cap in the help comes from the constant, so changing the constant changes the text too.
  app->add_option("--input", o.inputFile,
                  "replay the timed taps in FILE (stops at " + std::to_string(kReplayFrameCap) +
                      " frames without --frames; default: none)")
      ->check(kNotEmpty)
      ->type_name("FILE")
      ->group(bot);
  app->add_option("--record", o.recordFile, "write this run's taps to FILE, for --input (default: none)")
      ->check(kNotEmpty)
      ->type_name("FILE")
      ->group(bot);
  app->add_option("--dump", o.dumpFile, "write the board's state at the end to FILE as JSON (default: none)")
      ->check(kNotEmpty)
      ->type_name("FILE")
      ->group(bot);
  app->add_option("--screenshot", o.screenshot, "write the last frame to FILE as PNG (default: none)")
      ->check(kNotEmpty)
      ->type_name("FILE")
      ->group(bot);
  app->add_option("--analytics-export", o.analyticsExportFile,
                  "write the analytics events kept in the data folder to FILE as JSON Lines, and exit (default: none)")
      ->check(kNotEmpty)
      ->type_name("FILE")
      ->group(bot);
  app->add_option("--preview", o.previewPath,
                  "write a PNG contact sheet of every level's opening board, captioned with its id, moves and goals, "
                  "to FILE (or DIR/previews.png), and exit; with --level, --level-id or --level-file, that level's "
                  "tile alone (default: none)")
      ->check(kNotEmpty)
      ->type_name("FILE|DIR")
      ->group(levels);
  app->add_option("--icons", o.iconsDir,
                  "write the web app's icons, three bottles drawn by the game, into DIR as PNGs, and exit "
                  "(default: none)")
      ->check(kNotEmpty)
      ->type_name("DIR")
      ->group(levels);
  app->add_option("--record-audio", o.recordAudioFile,
                  "write the run's mixed sound to FILE as WAV, paced by the frames (default: none)")
      ->check(kNotEmpty)
      ->type_name("FILE")
      ->group(bot);
  return app;
}

// Combinations that cannot mean one run.
std::string Contradiction(const Options& o) {
  // The first rule that matches gives the message, so a line with several conflicts reports one at
  // a time.
  bool scripted = !o.inputFile.empty();
  if (scripted && o.autoplay) return "--input and --autoplay both want to play; choose one";
  // Only more than one attempt conflicts: --record with an explicit --attempts 1 passes.
  if (o.attempts.value_or(1) > 1 && (!o.recordFile.empty() || scripted))
    return "--record and --input cover one attempt; drop --attempts";
  if (!o.analyticsExportFile.empty() && (o.demo || o.autoplay || scripted || o.checkAssets)) {
    return "--analytics-export only writes the events kept; run the game without it";
  }
  // The build's ability is tested first, so nobody is told to add --headless where lookahead could
  // not run anyway.
  if (o.autoplay == AutoPlayStrategy::Lookahead) {
    if (!CanForkTrials()) return "--autoplay lookahead tries moves on copies of the game, which this build cannot make";
    // The copies would draw into the window, play on the sound device or write into the recording.
    if (!o.headless) return "--autoplay lookahead plays headless only; add --headless";
    if (!o.recordAudioFile.empty())
      return "--autoplay lookahead cannot --record-audio: its trial copies share the file";
  }
  // Each export-and-exit option also refuses the ones tested above it, so every pair among
  // --analytics-export, --preview and --icons is caught once. A new one should list all of these.
  if (!o.previewPath.empty() && (o.demo || o.autoplay || scripted || o.checkAssets || !o.analyticsExportFile.empty())) {
    return "--preview only draws the levels; run the game without it";
  }
  if (!o.iconsDir.empty() &&
      (o.demo || o.autoplay || scripted || o.checkAssets || !o.analyticsExportFile.empty() || !o.previewPath.empty())) {
    return "--icons only draws the icons; run the game without it";
  }
  // --preview and --check-assets are left out on purpose of this list, since both work with a
  // level file.
  if (!o.levelFile.empty() && (o.demo || !o.analyticsExportFile.empty() || !o.iconsDir.empty())) {
    return "--level-file plays, checks or draws one level; drop --demo, --analytics-export and --icons";
  }
  // A demo run starts no play session, so a bot, a replay or a recording would have nothing to act
  // on.
  if (o.demo && (o.autoplay || scripted || !o.recordFile.empty() || !o.dumpFile.empty())) {
    return "--demo has no level to play, record or dump";
  }
  return "";
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  Raw raw;
  auto app = Describe(o, raw);
  // On an error or --help the Raw values are not yet copied, so the options returned are
  // incomplete and should not be run.
  if (!ParseArguments(*app, args, o.help, r.error) || o.help) return r;
  // Presence is asked of the parser because a value cannot show it: copying raw.frames unasked
  // would turn its initial 0 into a budget of no frames.
  auto given = [&](const char* name) { return app->count(name) > 0; };
  if (given("--frames")) o.frames = raw.frames;
  o.seedGiven = given("--seed");
  if (given("--level")) o.level = raw.level;
  // Kept apart from the default because giving --attempts at all, even as 1, turns on the
  // session's summary.
  if (given("--attempts")) o.attempts = raw.attempts;
  if (given("--autoplay")) o.autoplay = ParseAutoPlayStrategy(raw.autoplay);
  if (given("--consent")) o.consent = ParseConsent(raw.consent);
  // No check of the count is needed: the text is either the default or one kSize accepted.
  std::sscanf(raw.size.c_str(), "%dx%d", &o.width, &o.height);
  for (const std::string& set : raw.sets) {
    // kStoreSetting has passed this text, so the '=', the key and the value all exist. For "AB=7"
    // the '=' is at 2, giving key "AB" and value text "7". Settings keep their order and are
    // written in it, so a repeated key ends with its last value.
    auto eq = set.find('=');
    auto info = GameData::FindKey(set.substr(0, eq));
    o.sets.emplace_back(std::string(info->key), *info->Parse(set.substr(eq + 1)));
  }
  // An empty result means no conflict. The options stay filled in when there is one, so the error
  // has to be looked at first.
  r.error = Contradiction(o);
  return r;
}

std::string Help() {
  // Throwaway targets for the options to bind to; they need to live only until the text is built.
  Options o;
  Raw raw;
  return Describe(o, raw)->help();
}

}  // namespace pourfall
