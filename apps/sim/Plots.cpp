/*
 * Draws a report's three plots by writing data files and one gnuplot script into the report
 * folder, then running gnuplot there. DrawPlots builds all texts in memory first, and the script
 * refers to data blocks by number, so the order in which blocks are written must match the indexes
 * in the script. Header and Offset set the x axis of the two plots by level, where a level stands
 * at its index in the plan; the win curve uses play positions instead. The picture names are
 * returned only when gnuplot succeeds.
 */
#include "Plots.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/FileWrite.h"

// Passed to the spawn call so that gnuplot runs with this process's environment.
extern char** environ;

namespace pourfall::sim {
namespace {

// The picture, script and log names are relative to the report folder, because gnuplot runs with
// that folder as its working directory.
constexpr const char* kWinRatePng = "win-rate.png";
constexpr const char* kMovesLeftPng = "moves-left.png";
constexpr const char* kWinCurvePng = "win-curve.png";
// The win rates, in per cent, a level of the play order is meant to fall between.
constexpr int kTargetLow = 30;
constexpr int kTargetHigh = 90;
constexpr const char* kScript = "gnuplot/plots.gp";
constexpr const char* kLog = "gnuplot/gnuplot.log";

// One colour per bot, by the strategy table.
constexpr const char* kColours[] = {"#d95f02", "#1b9e77", "#7570b3", "#e7298a"};

// A strategy outside the table ranks one past its end and gets the colour after the table's own;
// the min keeps the index inside the array should the table outgrow it.
const char* Colour(const std::string& strategy) {
  return kColours[std::min<size_t>(static_cast<size_t>(StrategyRank(strategy)), std::size(kColours) - 1)];
}

// Where a bot's marks sit beside the level's tick, so the bots do not cover each other.
double Offset(size_t strategy, size_t strategies) {
  // Centred on the tick and spread over 0.8 of the gap between levels: two bots sit at -0.2 and
  // 0.2, three at about -0.27, 0 and 0.27.
  return (static_cast<double>(strategy) - (static_cast<double>(strategies) - 1) / 2) * 0.8 /
         static_cast<double>(strategies);
}

// The setup shared by the two plots by level. Ten levels stand at x = 0 to 9 in a range of -0.7 to
// 9.7, which leaves room for the offsets at both ends.
std::string Header(const Plan& plan, const char* output, const char* title, const char* ylabel) {
  std::ostringstream s;
  // 60 pixels a level, so the picture grows once there are more than 15 levels.
  const size_t width = std::max<size_t>(900, 60 * plan.levels.size());
  s << "set terminal pngcairo size " << width << ",540 font 'DejaVu Sans,11'\n"
    << "set output '" << output << "'\n"
    << "set title '" << title << "'\nset ylabel '" << ylabel << "'\nset xlabel 'level (play order)'\n"
    << "set grid ytics\nset key outside right top\nset xrange [-0.7:" << plan.levels.size() - 0.3 << "]\n"
    << "set xtics (";
  // The ticks carry the level ids but sit at the levels' indexes, the same x values the data uses.
  for (size_t i = 0; i < plan.levels.size(); ++i) s << (i ? ", " : "") << "'" << plan.levels[i].id << "' " << i;
  s << ")\n";
  return s.str();
}

// A file that cannot be opened gives an empty text, so a missing log just leaves the message
// without gnuplot's own words.
std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs gnuplot on the script in `dir`; an error with its messages, or empty.
std::string RunGnuplot(const std::filesystem::path& dir, const std::string& gnuplot) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the child in the order they are added. The folder change comes first so
  // that the relative log path opens inside `dir`, and stderr is joined to stdout only after
  // stdout is the log, so both end up there.
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, kLog, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  // Copies, because argv needs writable char pointers.
  std::string program = gnuplot, script = kScript;
  char* argv[] = {program.data(), script.data(), nullptr};
  pid_t pid = -1;
  // Looks the program up on PATH when its name has no slash. The error is the return value, not
  // errno.
  int rc = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0)
    return "cannot start " + gnuplot + " (" + std::strerror(rc) + "); the plots need gnuplot (Debian: gnuplot-nox)";
  int status = 0;
  // A signal can interrupt the wait; it is then repeated, so that `status` is the child's real
  // end.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  // The spawn call may also succeed and the child then exit with 127 when the program could not be
  // run, so this gets the same advice as a failed start.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
    return "cannot start " + gnuplot + "; the plots need gnuplot (Debian: gnuplot-nox)";
  return gnuplot + " failed on " + (dir / kScript).string() + ":\n" + ReadText(dir / kLog);
}

}  // namespace

// The plan needs at least one level, since the curve's range starts from the first one. On failure
// `error` is set and `files` stays empty, though data files and script may already be in the
// folder.
PlotResult DrawPlots(const std::filesystem::path& dir, const Plan& plan, const std::vector<LevelStats>& stats,
                     const std::vector<Attempt>& attempts, const std::string& gnuplot) {
  PlotResult r;
  std::error_code ec;
  std::filesystem::create_directories(dir / "gnuplot", ec);
  if (ec) {
    r.error = (dir / "gnuplot").string() + ": " + ec.message();
    return r;
  }
  // Returns the number of levels when the id is not in the plan; strategyIndex does the same for
  // bots.
  auto levelIndex = [&](const std::string& id) {
    for (size_t i = 0; i < plan.levels.size(); ++i) {
      if (plan.levels[i].id == id) return i;
    }
    return plan.levels.size();
  };
  auto strategyIndex = [&](const std::string& name) {
    for (size_t i = 0; i < plan.strategies.size(); ++i) {
      if (plan.strategies[i] == name) return i;
    }
    return plan.strategies.size();
  };

  // Win rates: one block per bot: x, rate, interval, all in per cent.
  std::ostringstream winData, script;
  script << "# Written by pourfall-sim; run from the report folder: gnuplot " << kScript << "\n";
  script << Header(plan, kWinRatePng, "Attempts won by level", "attempts won (%)") << "set yrange [0:105]\nplot ";
  for (size_t s = 0; s < plan.strategies.size(); ++s) {
    winData << "# " << plan.strategies[s] << ": x win% low% high%\n";
    for (const LevelStats& st : stats) {
      if (st.strategy != plan.strategies[s]) continue;
      winData << static_cast<double>(levelIndex(st.levelId)) + Offset(s, plan.strategies.size()) << ' '
              << 100 * st.winRate << ' ' << 100 * st.winRate95.low << ' ' << 100 * st.winRate95.high << '\n';
    }
    // Two blank lines end a data block for gnuplot, which is how "index" in the script finds the
    // bot's block.
    winData << "\n\n";
    script << (s ? ", " : "") << "'gnuplot/win-rate.dat' index " << s
           << " using 1:2:3:4 with yerrorlines lw 2 pt 7 lc rgb '" << Colour(plan.strategies[s]) << "' title '"
           << plan.strategies[s] << "'";
  }
  script << "\n\n";

  // Moves left on wins: one block per level and bot with wins, one value a line.
  std::vector<std::vector<std::vector<int>>> movesLeft(plan.levels.size(),
                                                       std::vector<std::vector<int>>(plan.strategies.size()));
  for (const Attempt& a : attempts) {
    size_t l = levelIndex(a.levelId), s = strategyIndex(a.strategy);
    // The bounds tests drop attempts whose level or bot is not in the plan, which would otherwise
    // index past the arrays.
    if (a.won && l < plan.levels.size() && s < plan.strategies.size()) movesLeft[l][s].push_back(a.movesLeft);
  }
  // Starts at 1 so the y range is at least 0 to 2, even with no wins or none with moves left.
  int most = 1;
  for (const Attempt& a : attempts) most = std::max(most, a.won ? a.movesLeft : 0);
  std::ostringstream movesData;
  // The range is set, as gnuplot's own would cut the whiskers at a tick.
  script << Header(plan, kMovesLeftPng, "Moves left on won attempts", "moves left") << "set yrange [0:" << most + 1
         << "]\n"
         << "set style fill solid 0.35 border\nset style boxplot nooutliers range 1000\nset boxwidth "
         << 0.7 / static_cast<double>(plan.strategies.size()) << "\n";
  // Whiskers reach the fewest and most moves left. Keyed once per bot with an empty plot, as boxes of one bot share a
  // colour.
  script << "plot ";
  for (size_t s = 0; s < plan.strategies.size(); ++s) {
    script << (s ? ", " : "") << "NaN with boxes fs solid 0.35 lc rgb '" << Colour(plan.strategies[s]) << "' title '"
           << plan.strategies[s] << "'";
  }
  // Counts the blocks actually written. A level and bot without wins writes none and must not take
  // a number: if only the second bot won on the first level, its block is index 0.
  int block = 0;
  for (size_t l = 0; l < plan.levels.size(); ++l) {
    for (size_t s = 0; s < plan.strategies.size(); ++s) {
      if (movesLeft[l][s].empty()) continue;
      movesData << "# " << plan.levels[l].id << ' ' << plan.strategies[s] << '\n';
      for (int m : movesLeft[l][s]) movesData << m << '\n';
      movesData << "\n\n";
      // The number in parentheses is a fixed x for the whole box, and column 1 holds the values.
      // With two bots, the first one's box for the third level stands at 2 - 0.2 = 1.8.
      script << ", \\\n  'gnuplot/moves-left.dat' index " << block++ << " using ("
             << static_cast<double>(l) + Offset(s, plan.strategies.size()) << "):1 with boxplot lc rgb '"
             << Colour(plan.strategies[s]) << "' notitle";
    }
  }
  script << "\n\n";

  // The difficulty curve: each bot's win rate by play position, its interval a band, over the target band.
  std::ostringstream curveData;
  // The plan may hold only some of the play order, so the x range comes from the smallest and
  // largest position, not from the number of levels.
  int first = plan.levels.front().position, last = first;
  for (const LevelEntry& l : plan.levels) first = std::min(first, l.position), last = std::max(last, l.position);
  script << "set terminal pngcairo size " << std::max<size_t>(900, 30 * plan.levels.size())
         << ",540 font 'DejaVu Sans,11'\n"
         << "set output '" << kWinCurvePng << "'\nset title 'Win rate along the play order'\n"
         << "set ylabel 'attempts won (%)'\nset xlabel 'play position'\nset grid xtics ytics\n"
         << "set key outside right top\nset yrange [0:105]\nset xrange [" << first - 0.5 << ":" << last + 0.5
         << "]\nset xtics 1\n"
         << "set object 1 rect from graph 0, first " << kTargetLow << " to graph 1, first " << kTargetHigh
         << " behind fc rgb '#7f7f7f' fs transparent solid 0.13 noborder\n"
         << "set label 1 'target " << kTargetLow << "-" << kTargetHigh << " %' at graph 0.01, first " << kTargetHigh - 3
         << " tc rgb '#555555'\n"
         << "set style fill transparent solid 0.18 noborder\nplot ";
  // The line and the band join points in the order of the file, so `stats` has to list each bot's
  // levels by rising position for the curve to run left to right.
  for (size_t s = 0; s < plan.strategies.size(); ++s) {
    curveData << "# " << plan.strategies[s] << ": position win% low% high%\n";
    for (const LevelStats& st : stats) {
      if (st.strategy != plan.strategies[s]) continue;
      curveData << st.position << ' ' << 100 * st.winRate << ' ' << 100 * st.winRate95.low << ' '
                << 100 * st.winRate95.high << '\n';
    }
    curveData << "\n\n";
    const char* colour = Colour(plan.strategies[s]);
    // Each bot is drawn twice from one block: the band between columns 3 and 4, then the rate over
    // it in the same colour. Only the line has a title, so the key shows the bot once.
    script << (s ? ", \\\n  " : "") << "'gnuplot/win-curve.dat' index " << s
           << " using 1:3:4 with filledcurves lc rgb '" << colour << "' notitle, \\\n  'gnuplot/win-curve.dat' index "
           << s << " using 1:2 with linespoints lw 2 pt 7 lc rgb '" << colour << "' title '" << plan.strategies[s]
           << "'";
  }
  script << "\n";

  const std::pair<const char*, std::string> files[] = {{"gnuplot/win-rate.dat", winData.str()},
                                                       {"gnuplot/moves-left.dat", movesData.str()},
                                                       {"gnuplot/win-curve.dat", curveData.str()},
                                                       {kScript, script.str()}};
  // All files must be in place before gnuplot starts, as the script reads the data by these names.
  // The first failed write ends the work with its message in `error`.
  for (const auto& [name, text] : files) {
    if (!engine::WriteWholeFile(dir / name, text, r.error)) return r;
  }
  r.error = RunGnuplot(dir, gnuplot);
  if (r.error.empty()) r.files = {kWinCurvePng, kWinRatePng, kMovesLeftPng};
  return r;
}

}  // namespace pourfall::sim
