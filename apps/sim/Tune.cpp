/*
 * Searches, level by level, for the move count or goal scale at which the win rate's whole 95 %
 * interval lies in a target band. RunTune first checks that the attempts asked for could show the
 * band at all, then copies the assets and gives Bisect a play callback. That callback writes a
 * candidate level into the copy, plays it in game processes and returns a Trial, from which Bisect
 * picks the next value or explains why none fits. The level's own file is written only after a
 * trial of another value lands inside the band, and not in a dry run.
 */
#include "Tune.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "Complain.h"
#include "PlayOrder.h"
#include "SimExitCodes.h"
#include "SimRun.h"
#include "Workers.h"
#include "app/Scenes.h"
#include "engine/core/FileWrite.h"
#include "level/assets/AssetLoader.h"
#include "level/assets/GoalKinds.h"
#include "level/assets/JsonReader.h"
#include "level/assets/LevelCheck.h"

namespace pourfall::sim {

namespace fs = std::filesystem;

namespace {

// Ends both searches for an attempt count. RunTune's message spells the same number out, so the
// two change together.
constexpr int kMostAttempts = 1000000;
constexpr int kGoalPercentLow = 1;
constexpr int kGoalPercentHigh = 1000;

bool WinsFitWith(double rate, int attempts, const Band& band) {
  // Rarely a whole number, so the win counts on both sides are tried: 0.35 of 10 is 3.5, giving 3
  // and 4.
  const double won = rate * attempts;
  for (double w : {std::floor(won), std::ceil(won)}) {
    if (w >= 0 && w <= attempts && Inside(WilsonInterval(static_cast<int64_t>(w), attempts), band)) return true;
  }
  return false;
}

// The fewest attempts, from `from` on, at which a win rate of `rate` would
// have its interval in the band; nullopt past a million.
std::optional<int> AttemptsToTell(double rate, const Band& band, int from) {
  for (int n = std::max(1, from); n <= kMostAttempts; ++n) {
    if (WinsFitWith(rate, n, band)) return n;
  }
  return std::nullopt;
}

// Whether some number of wins of `attempts` would show the band: only a win
// rate inside it can, its interval being around it.
bool AnyWinsFit(int attempts, const Band& band) {
  // Rounding outwards leaves no count in the band out: 0.45..0.55 of 10 attempts tries 4, 5 and 6.
  const int64_t last = std::min<int64_t>(attempts, static_cast<int64_t>(std::ceil(band.high * attempts)));
  for (int64_t w = static_cast<int64_t>(std::floor(band.low * attempts)); w <= last; ++w) {
    if (Inside(WilsonInterval(w, attempts), band)) return true;
  }
  return false;
}

std::string Fixed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

std::string BandText(const Band& band) { return Fixed(band.low) + ".." + Fixed(band.high); }

std::string RateText(const Trial& t) {
  return Fixed(t.rate()) + " (95 % " + Fixed(t.interval.low) + ".." + Fixed(t.interval.high) + ")";
}

std::string ValueText(Knob knob, int value) {
  return knob == Knob::Moves ? "moves " + std::to_string(value) : "goals " + std::to_string(value) + " %";
}

const Trial* TrialAt(const std::vector<Trial>& trials, int value) {
  for (const Trial& t : trials) {
    if (t.value == value) return &t;
  }
  return nullptr;
}

// An amount scaled by `percent`, rounded half up, kept a goal and a whole the loader takes.
int64_t Scaled(int64_t amount, int percent) {
  if (amount <= 0) return amount;
  // Adding 50 before dividing by 100 rounds half up: 5 at 50 % is 300 / 100 = 3, while 1 at 10 %
  // comes to 0, which the clamp makes 1.
  const int64_t scaled = (amount * percent + 50) / 100;
  return std::clamp<int64_t>(scaled, 1, kLargestWhole);
}

// The keys of the goal amounts a level file writes itself (the rest are counted off the board).
std::vector<std::string> AuthoredGoalKeys() {
  std::vector<std::string> keys = {"RequiredAnyColor"};
  for (const GoalKind& g : kGoalKinds) {
    if (g.source == GoalAmount::Authored) keys.emplace_back(g.key);
  }
  return keys;
}

// Each authored goal amount of the level, in file order, for reading or scaling.
template <typename Level, typename Visit>
void ForEachGoal(Level& level, Visit visit) {
  const std::vector<std::string> keys = AuthoredGoalKeys();
  for (auto& [key, value] : level.items()) {
    if (key == "RequiredColors" && value.is_array()) {
      for (auto& colour : value) {
        // The checks come first because the subscript on a const level must not name a missing
        // key, and because the visitors read the amount as an integer.
        if (colour.is_object() && colour.contains("Amount") && colour["Amount"].is_number_integer())
          visit(colour["Amount"]);
      }
    } else if (std::find(keys.begin(), keys.end(), key) != keys.end() && value.is_number_integer()) {
      visit(value);
    }
  }
}

// A copy of the assets the trials play in, so a level is tried at its own
// place in the play order (its teaching and tutorials as a player meets
// them) without touching the folder until the search is done.
class Scratch {
 public:
  bool Make(const fs::path& assets, std::string& error) {
    std::error_code ec;
    dir_ = fs::temp_directory_path(ec) / ("pourfall-tune-" + std::to_string(::getpid()));
    // A leftover folder from an earlier process with this number must go first, or the copy would
    // stop at files already there.
    fs::remove_all(dir_, ec);
    fs::create_directories(dir_ / "file", ec);
    if (!ec) fs::copy(assets, dir_ / "assets", fs::copy_options::recursive, ec);
    if (ec) error = dir_.string() + ": " + ec.message();
    return !ec;
  }
  ~Scratch() {
    // The error code overload keeps a failed removal from throwing out of the destructor; an empty
    // path means there is no folder to remove.
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  fs::path assets() const { return dir_ / "assets"; }
  // Where a level's trials are written: its place in the copied set, or for
  // a --level-file a file of the same stem, which names the level.
  fs::path For(const LevelEntry& level) const {
    return level.file.empty() ? LevelFile(assets(), level.id) : dir_ / "file" / (level.id + ".json");
  }

 private:
  fs::path dir_;
};

// One line of the table.
struct Row {
  std::string level, oldValue, newValue, rate, interval, note;
};

std::string GoalsText(const LevelJson& level) {
  std::string text;
  for (int64_t g : AuthoredGoals(level)) text += (text.empty() ? "" : "/") + std::to_string(g);
  return text;
}

void PrintTable(const std::vector<Row>& rows) {
  std::vector<Row> all = {{"level", "old", "new", "win rate", "95 %", ""}};
  all.insert(all.end(), rows.begin(), rows.end());
  size_t w[5] = {};
  for (const Row& r : all) {
    const std::string* cells[] = {&r.level, &r.oldValue, &r.newValue, &r.rate, &r.interval};
    for (size_t i = 0; i < 5; ++i) w[i] = std::max(w[i], cells[i]->size());
  }
  for (const Row& r : all) {
    const std::string* cells[] = {&r.level, &r.oldValue, &r.newValue, &r.rate, &r.interval};
    std::string line;
    for (size_t i = 0; i < 5; ++i) line += *cells[i] + std::string(w[i] - cells[i]->size() + 2, ' ');
    line += r.note;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    std::printf("%s\n", line.c_str());
  }
}

}  // namespace

bool Inside(const Interval& interval, const Band& band) {
  // The ends may touch the band's, but a win rate inside the band isn't enough while its interval
  // sticks out.
  return interval.low >= band.low && interval.high <= band.high;
}

std::optional<int> FewestAttemptsFor(const Band& band) {
  // Counting up makes the first fit the fewest. A band of no width never fits, since an interval
  // always has some, and ends in nullopt.
  for (int n = 1; n <= kMostAttempts; ++n) {
    if (AnyWinsFit(n, band)) return n;
  }
  return std::nullopt;
}

std::vector<int64_t> AuthoredGoals(const LevelJson& level) {
  std::vector<int64_t> goals;
  ForEachGoal(level, [&](const LevelJson& v) {
    // Leaves out amounts of zero or less, which Scaled passes through untouched, so an empty list
    // means the goal knob does nothing on this level.
    if (v.get<int64_t>() > 0) goals.push_back(v.get<int64_t>());
  });
  return goals;
}

LevelJson WithKnob(const LevelJson& level, Knob knob, int value) {
  // Works on a copy. RunTune passes the level as read from its source each time, so percents apply
  // to the file's amounts and roundings don't pile up over the trials.
  LevelJson changed = level;
  if (knob == Knob::Moves) {
    changed["Moves"] = value;
  } else {
    ForEachGoal(changed, [&](LevelJson& v) { v = Scaled(v.get<int64_t>(), value); });
  }
  return changed;
}

// The trial file and the final file both go through here, so what is written is the very text that
// was checked and played.
std::string LevelText(const LevelJson& level) { return level.dump(2) + "\n"; }

// Plays the current value first, then halves the range, relying on more moves winning more and
// bigger goals winning less. `play` must fill its error text when it returns nullopt, as RunTune
// tells a failed search by that text alone.
Search Bisect(int current, int low, int high, Knob knob, const Band& band,
              const std::function<std::optional<Trial>(int, std::string&)>& play) {
  Search s;
  const bool easierUp = knob == Knob::Moves;
  // The rate to steer by: in a band of 0.3..0.5, a rate of 0.2 is too hard and sends moves up but
  // goals down. A rate right on the middle counts as too easy.
  const double middle = (band.low + band.high) / 2;
  // Whether the next value to try is above this trial's.
  auto goesUp = [&](const Trial& t) { return (t.rate() < middle) == easierUp; };
  auto tryValue = [&](int value) {
    std::optional<Trial> t = play(value, s.error);
    if (!t) return false;
    s.trials.push_back(*t);
    if (Inside(t->interval, band)) s.inside = *t;
    return true;
  };
  if (!tryValue(current) || s.inside) return s;
  int a = low, b = high;  // the values still to search
  // Drops the side the first trial ruled out: at 20 moves in 5..60, too hard leaves 21..60 and the
  // next try is 40. A current value outside the range can leave nothing to search.
  if (goesUp(s.trials.back()))
    a = std::max(a, current + 1);
  else
    b = std::min(b, current - 1);
  while (a <= b) {
    const int m = a + (b - a) / 2;
    if (!tryValue(m) || s.inside) return s;
    if (goesUp(s.trials.back()))
      a = m + 1;
    else
      b = m - 1;
  }
  // Nothing in the band: say what stands in the way.
  const std::string range = knob == Knob::Moves ? "moves " + std::to_string(low) + ".." + std::to_string(high)
                                                : "goals " + std::to_string(low) + " %.." + std::to_string(high) + " %";
  for (const Trial& t : s.trials) {
    if (t.rate() >= band.low && t.rate() <= band.high) {
      // Starts one past the attempts played, as that many has just fallen short; with no answer
      // below the limit the hint is left off.
      std::optional<int> enough = AttemptsToTell(t.rate(), band, static_cast<int>(t.attempts) + 1);
      s.why = ValueText(knob, t.value) + " wins " + RateText(t) + ", in " + BandText(band) +
              " but its interval is not: more attempts needed" +
              (enough ? " (about " + std::to_string(*enough) + ")" : "");
      return s;
    }
  }
  // The search closed between these two neighbours, with no value left between them. One has no
  // trial when the search ran off an end of the range.
  const Trial* below = TrialAt(s.trials, a - 1);
  const Trial* above = TrialAt(s.trials, a);
  if (below && above && goesUp(*below) && !goesUp(*above)) {
    s.why = "the win rate steps over " + BandText(band) + " between " + ValueText(knob, below->value) + " (" +
            Fixed(below->rate()) + ") and " + ValueText(knob, above->value) + " (" + Fixed(above->rate()) + ")";
    return s;
  }
  const Trial& nearest = s.trials.back();
  s.why = range + " cannot reach " + BandText(band) + " (" + ValueText(knob, nearest.value) + " wins " +
          RateText(nearest) + ")";
  return s;
}

int RunTune(const SimOptions& o) {
  const Band band{o.targetLow, o.targetHigh};
  if (!AnyWinsFit(o.attempts, band)) {
    // Every level would end "not sure": say so once, before playing any.
    std::optional<int> enough = FewestAttemptsFor(band);
    std::fprintf(stderr,
                 "pourfall-sim tune: no 95 %% interval of %d attempts fits in %s, so no level could be shown to be "
                 "there; give --attempts %s\n",
                 o.attempts, BandText(band).c_str(),
                 enough ? ("at least " + std::to_string(*enough)).c_str() : "more than 1000000 (widen the band)");
    return kExitUsage;
  }
  const fs::path assets = AssetsDir(o);
  std::vector<LevelEntry> levels;
  if (int code = PickRunLevels(o, assets, levels); code != kExitOk) return code;
  RegisterTemplates();
  LoadResult loaded = LoadAssets(assets);
  const GameCommand probe{GamePath(o), {}};
  if (::access(probe.game.c_str(), X_OK) != 0) {
    Complain("pourfall-sim", probe.game.string() + ": no game program to run there (give --game PATH)");
    return kExitWorker;
  }
  Scratch scratch;
  std::string error;
  if (!scratch.Make(assets, error)) {
    Complain("pourfall-sim tune", error);
    return kExitOutput;
  }
  const GameCommand command{probe.game, scratch.assets()};
  const Knob knob = o.goals ? Knob::GoalPercent : Knob::Moves;
  const int jobs = Jobs(o);

  std::vector<Row> rows;
  int missed = 0, written = 0;
  for (const LevelEntry& entry : levels) {
    const fs::path source = entry.file.empty() ? LevelFile(assets, entry.id) : fs::path(entry.file);
    std::optional<std::string> text = ReadText(source);
    // Parsing without exceptions gives a value that is no object for broken text, so one check
    // covers a file that is unreadable, malformed or of the wrong shape.
    const LevelJson level = text ? LevelJson::parse(*text, nullptr, false) : LevelJson();
    if (!level.is_object()) {
      Complain("pourfall-sim tune", source.string() + ": cannot be read");
      return kExitAssets;
    }
    auto show = [&](int value) {
      return knob == Knob::Moves ? std::to_string(value) : GoalsText(WithKnob(level, knob, value));
    };
    // Goals start at 100 %, which scales to the file's own amounts, so the first trial shows how
    // the level plays today.
    const int current = knob == Knob::Moves ? level.value("Moves", 0) : 100;
    if (knob == Knob::GoalPercent && AuthoredGoals(level).empty()) {
      rows.push_back({entry.id, "-", "-", "", "", "no goal amount of its own to scale (its goals count the board)"});
      ++missed;
      continue;
    }
    bool refused = false;  // a trial's level the loader would not take
    auto play = [&](int value, std::string& why) -> std::optional<Trial> {
      const std::string candidate = LevelText(WithKnob(level, knob, value));
      // The game would refuse a file its loader refuses; nothing is played or written past it.
      std::vector<LevelProblem> problems = CheckLevelText(candidate, loaded.assets);
      if (!problems.empty()) {
        why = ProblemLine(source.string(), problems.front()) + " (at " + ValueText(knob, value) + ")";
        refused = true;
        return std::nullopt;
      }
      if (!engine::WriteWholeFile(scratch.For(entry), candidate, why)) return std::nullopt;
      LevelEntry trialEntry = entry;
      // A level of the set is found by its id in the copied assets; one from --level-file has to
      // be pointed at its scratch file.
      if (!entry.file.empty()) trialEntry.file = scratch.For(entry).string();
      // The seed, strategies and attempts are the same for each value, so the plans differ only in
      // the knob.
      const Plan plan{{trialEntry}, o.strategies, o.attempts, o.seed};
      // One attempt a process, as a run plays them: each a new player.
      PlayResult played = PlayUnits(plan, ShardUnits(plan, Shard{}, 1), {}, command, jobs, [](const Attempt&) {});
      if (!played.error.empty()) {
        why = played.error;
        return std::nullopt;
      }
      const LevelStats stats = Summarise(played.attempts);
      Trial t{value, stats.attempts, stats.won, stats.winRate95};
      std::fprintf(stderr, "%s %s: %lld of %lld won, %s\n", entry.id.c_str(), ValueText(knob, value).c_str(),
                   static_cast<long long>(t.won), static_cast<long long>(t.attempts), RateText(t).c_str());
      std::fflush(stderr);
      return t;
    };
    const int low = knob == Knob::Moves ? o.movesLow : kGoalPercentLow;
    const int high = knob == Knob::Moves ? o.movesHigh : kGoalPercentHigh;
    Search s = Bisect(current, low, high, knob, band, play);
    if (!s.error.empty()) {
      Complain("pourfall-sim tune", s.error);
      // A level the loader refused counts against the assets, any other failed trial against the
      // worker.
      return refused ? kExitAssets : kExitWorker;
    }
    if (!s.inside) {
      ++missed;
      // The row shows the current value's trial, because the file stays as it is.
      const Trial& first = s.trials.front();
      rows.push_back({entry.id, show(current), "-", Fixed(first.rate()),
                      Fixed(first.interval.low) + ".." + Fixed(first.interval.high), s.why});
      std::fprintf(stderr, "%s: %s\n", entry.id.c_str(), s.why.c_str());
      continue;
    }
    const Trial& t = *s.inside;
    Row row{
        entry.id, show(current), show(t.value), Fixed(t.rate()), Fixed(t.interval.low) + ".." + Fixed(t.interval.high),
        ""};
    if (t.value == current) {
      row.note = "already in the band";
    } else if (o.dryRun) {
      row.note = "would write " + source.string();
    } else {
      // Levels are written one by one, so a failure here or in a later level leaves the earlier
      // files changed and ends the run before the table.
      if (!engine::WriteWholeFile(source, LevelText(WithKnob(level, knob, t.value)), error)) {
        Complain("pourfall-sim tune", error);
        return kExitOutput;
      }
      ++written;
      row.note = "wrote " + source.string();
    }
    rows.push_back(row);
  }
  PrintTable(rows);
  if (o.dryRun)
    std::printf("dry run: no file written\n");
  else
    std::printf("%d level file%s written\n", written, written == 1 ? "" : "s");
  // One level out of reach is enough for this code, even when others were written.
  return missed > 0 ? kExitTuneMissed : kExitOk;
}

}  // namespace pourfall::sim
