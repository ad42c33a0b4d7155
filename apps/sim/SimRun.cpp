/*
 * Plays a plan's attempts in game processes, or merges shards already played, and writes the
 * report folder. Both paths end with one sorted list of attempts, from which WriteReport makes the
 * figures, plots and page. The plan or the shards are checked before an attempt is played or a
 * result written, and a failure is told through Complain and returned as an exit code. Pictures go
 * through three steps: PreviewJobs sets up the drawing, PlayUnits does it, TakePreviews records
 * the outcome.
 */
#include "SimRun.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <thread>
#include <tuple>

#include "Complain.h"
#include "PlayOrder.h"
#include "Plots.h"
#include "Progress.h"
#include "SimExitCodes.h"
#include "Statistics.h"
#include "Workers.h"
#include "engine/core/FileWrite.h"
#include "util/JsonText.h"
#include "util/MessageText.h"

namespace pourfall::sim {

namespace fs = std::filesystem;
using nlohmann::json;

// An empty option falls back to the folder fixed at build time.
fs::path AssetsDir(const SimOptions& o) {
  return o.assets.empty() ? fs::path(POURFALL_ASSETS_DIR) : fs::path(o.assets);
}

// The pourfall program: --game, else the one built beside this program.
fs::path GamePath(const SimOptions& o) {
  if (!o.game.empty()) return o.game;
  std::error_code ec;
  // On Linux this link names the running program's own file, so the game is found whatever the
  // current folder is. If the link cannot be read, the bare name is used.
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path("pourfall") : self.parent_path() / "pourfall";
}

int Jobs(const SimOptions& o) {
  if (o.jobs > 0) return o.jobs;
  // hardware_concurrency may return 0 when the number is not known, and at least one process is
  // needed.
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// nullopt means the file did not open; an empty file gives an empty string. Binary mode keeps the
// bytes as they are.
std::optional<std::string> ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Fills levels with what the run measures, or complains and returns the exit code: kExitAssets for
// a play order or level file that does not read, kExitUsage for a bad --levels list or a clashing
// id.
int PickRunLevels(const SimOptions& o, const fs::path& assets, std::vector<LevelEntry>& levels) {
  PlayOrderResult order = ReadPlayOrder(assets);
  for (const std::string& e : order.errors) Complain("pourfall-sim", e);
  if (!order.errors.empty()) return kExitAssets;
  std::string error;
  // A level file alone is measured alone; beside --levels, after them.
  std::optional<std::vector<LevelEntry>> picked =
      o.levelFile.empty() || o.levelsGiven ? PickLevels(order.levels, o.levels, error) : std::vector<LevelEntry>();
  if (!picked) {
    Complain("pourfall-sim", error);
    return kExitUsage;
  }
  levels = std::move(*picked);
  if (o.levelFile.empty()) return kExitOk;
  // The game plays a level file at the place after the play order.
  std::vector<std::string> errors;
  // With 40 levels in the play order the file gets position 41, however many of them are measured.
  std::optional<LevelEntry> file =
      ReadLevelFileEntry(assets, o.levelFile, static_cast<int>(order.levels.size()) + 1, errors);
  for (const std::string& e : errors) Complain("pourfall-sim", e);
  if (!file) return kExitAssets;
  for (const LevelEntry& l : levels) {
    if (l.id == file->id) {
      // Rows and attempts are told apart by level id.
      Complain("pourfall-sim", "--level-file " + o.levelFile + ": level id " + Quote(file->id) +
                                   " is also one of --levels; rename the file");
      return kExitUsage;
    }
  }
  levels.push_back(*file);
  return kExitOk;
}

namespace {

// Makes the folder and asks early whether plan.json, the first file a run writes, can be written
// there, so a bad --out stops a run before any play. A folder that already exists is no error.
bool MakeFolder(const fs::path& dir, std::string& error) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) error = dir.string() + ": " + ec.message();
  return !ec && engine::CanWriteFile(dir / kPlanFile, error);
}

// The plan that all shards share, plus this shard's place in it. ReadShardFolder asks for that
// place; ReadPlanJson passes over it.
json ShardPlanJson(const Plan& plan, Shard shard) {
  json j = PlanJson(plan);
  j["shard"] = {{"index", shard.index}, {"count", shard.count}};
  return j;
}

// The files every run and shard leave: the plan, each attempt, the wall time.
bool WriteRunFiles(const fs::path& dir, const Plan& plan, Shard shard, const std::vector<Attempt>& sorted,
                   const Timing& timing, std::string& error) {
  // The chain stops at the first failure, so error keeps the message of the file that failed.
  return engine::WriteWholeFile(dir / kPlanFile, ShardPlanJson(plan, shard).dump(1) + "\n", error) &&
         engine::WriteWholeFile(dir / kAttemptsFile, AttemptsCsv(sorted), error) &&
         engine::WriteWholeFile(dir / kTimingFile, TimingJson(timing).dump(1) + "\n", error);
}

// What a shard folder holds.
struct ShardFolder {
  fs::path dir;
  Plan plan;
  Shard shard;
  std::vector<Attempt> attempts;
  // Empty when timing.json is missing or damaged, which does not stop a merge.
  std::optional<Timing> timing;
};

// Reads back the files WriteRunFiles left. A plan or attempts file that cannot be used gives
// nullopt, with error naming it; the timing is optional.
std::optional<ShardFolder> ReadShardFolder(const fs::path& dir, std::string& error) {
  ShardFolder f{dir, {}, {}, {}, {}};
  const fs::path planFile = dir / kPlanFile;
  std::optional<std::string> planText = ReadText(planFile);
  if (!planText) {
    error = planFile.string() + ": cannot be read (is it a --shard run's --out folder?)";
    return std::nullopt;
  }
  ParsedJson parsed = ParseJson(*planText);
  if (!parsed.issues.empty()) {
    const std::string pointer = PointerText(parsed.issues.front().at);
    error = planFile.string() + ": " + (pointer.empty() ? "" : pointer + ": ") + parsed.issues.front().what;
    return std::nullopt;
  }
  const json j = std::move(*parsed.value);
  std::optional<Plan> plan = ReadPlanJson(j, planFile.string(), error);
  if (!plan) return std::nullopt;
  f.plan = *plan;
  // ReadPlanJson has already made sure that j is an object, which value needs: it throws on other
  // types.
  const json shard = j.value("shard", json());
  if (!shard.is_object() || !shard.value("index", json()).is_number_integer() ||
      !shard.value("count", json()).is_number_integer()) {
    error = planFile.string() + ": shard: wants {\"index\": I, \"count\": N}";
    return std::nullopt;
  }
  f.shard = {shard["index"].get<int>(), shard["count"].get<int>()};
  if (f.shard.count < 1 || f.shard.index < 1 || f.shard.index > f.shard.count) {
    error = planFile.string() + ": shard: wants 1 <= index <= count";
    return std::nullopt;
  }
  const fs::path attemptsFile = dir / kAttemptsFile;
  std::optional<std::string> attemptsText = ReadText(attemptsFile);
  if (!attemptsText) {
    error = attemptsFile.string() + ": cannot be read";
    return std::nullopt;
  }
  std::optional<std::vector<Attempt>> attempts = ReadAttemptsCsv(*attemptsText, attemptsFile.string(), error);
  if (!attempts) return std::nullopt;
  f.attempts = std::move(*attempts);
  if (std::optional<std::string> t = ReadText(dir / kTimingFile)) {
    // Figures only: a damaged file leaves them out.
    ParsedJson timing = ParseJson(*t);
    if (timing.issues.empty()) f.timing = ReadTimingJson(*timing.value);
  }
  return f;
}

// Whether the shards' attempts are exactly the plan's: each level, bot and attempt once.
std::string CheckCoverage(const Plan& plan, const std::vector<Attempt>& sorted,
                          const std::vector<ShardFolder>& folders) {
  std::map<std::string, int> positions;
  for (const LevelEntry& l : plan.levels) positions[l.id] = l.position;
  std::set<std::string> strategies(plan.strategies.begin(), plan.strategies.end());
  std::set<std::tuple<std::string, std::string, int>> seen;
  for (const ShardFolder& f : folders) {
    for (const Attempt& a : f.attempts) {
      const std::string where = (f.dir / kAttemptsFile).string() + ": level " + a.levelId + " " + a.strategy +
                                " attempt " + std::to_string(a.index);
      auto p = positions.find(a.levelId);
      if (p == positions.end() || p->second != a.position) return where + ": not a level of the plan at that position";
      if (!strategies.count(a.strategy)) return where + ": not a bot of the plan";
      if (a.index < 0 || a.index >= plan.attempts) return where + ": past the plan's attempts";
      if (!seen.emplace(a.levelId, a.strategy, a.index).second) return where + ": played twice";
    }
  }
  // Each attempt has by now been found in the plan and seen once, so a matching total means none
  // is missing. With 2 levels, 2 bots and 100 attempts, 399 rows fail.
  if (static_cast<int64_t>(sorted.size()) != TotalAttempts(plan)) {
    return "the shards hold " + std::to_string(sorted.size()) + " of the plan's " +
           std::to_string(TotalAttempts(plan)) + " attempts";
  }
  return "";
}

// The jobs that draw the levels' opening boards into the folder: every level
// without a problem already, its old picture gone first so that a picture
// there is this run's.
std::vector<PreviewJob> PreviewJobs(const fs::path& out, const Plan& plan, std::vector<LevelPreview>& previews) {
  std::vector<PreviewJob> jobs;
  // An empty list means no pictures are wanted, and the folder is not even made.
  if (previews.empty()) return jobs;
  std::error_code ec;
  fs::create_directories(out / kPreviewsFolder, ec);
  for (size_t i = 0; i < plan.levels.size(); ++i) {
    if (!previews[i].problem.empty()) continue;
    // Without the folder no drawing can succeed, so each level still open gets the reason in place
    // of a job.
    if (ec) {
      previews[i].problem = (out / kPreviewsFolder).string() + ": " + ec.message();
      continue;
    }
    const fs::path file = fs::absolute(out / PreviewFileName(plan.levels[i]));
    std::error_code removed;
    fs::remove(file, removed);
    // The job keeps the level's index, since skipped levels make the two lists drift apart: with
    // level 0 skipped, job 0 is level 1.
    jobs.push_back({i, file});
  }
  return jobs;
}

// What the drawing came to, into the page's previews; each picture missing is
// said on standard error. Whether every level has its picture.
bool TakePreviews(const Plan& plan, const std::vector<PreviewJob>& jobs, const std::vector<std::string>& errors,
                  std::vector<LevelPreview>& previews, const char* program) {
  auto say = [&](size_t level, const std::string& why) {
    Complain(program, "level " + plan.levels[level].id + ": no preview: " + why);
  };
  for (size_t i = 0; i < previews.size(); ++i) {
    // Said before the loop below adds problems of its own, which would otherwise be told twice.
    if (!previews[i].problem.empty()) say(i, previews[i].problem);  // not even tried
  }
  for (size_t j = 0; j < jobs.size(); ++j) {
    LevelPreview& p = previews[jobs[j].level];
    std::error_code ec;
    // A drawing without an error still counts as failed if its file is not there, which is why
    // PreviewJobs first removes the old one.
    const std::string error = !errors[j].empty() || fs::is_regular_file(jobs[j].file, ec)
                                  ? errors[j]
                                  : "the game wrote no " + jobs[j].file.string();
    if (error.empty()) {
      p.file = PreviewFileName(plan.levels[jobs[j].level]);
    } else {
      // The page gets this short reason, while the full one goes to Complain.
      p.problem = "the game could not draw it";
      say(jobs[j].level, error);
    }
  }
  // True for an empty list as well, so a run that wants no pictures is not treated as lacking
  // them.
  return std::all_of(previews.begin(), previews.end(), [](const LevelPreview& p) { return !p.file.empty(); });
}

// The line that says whether any attempt met a board it could not go on with.
void PrintFaults(const std::vector<Attempt>& sorted) {
  const Faults f = FaultsOf(SummariseAll(sorted));
  std::printf("stuck attempts: %lld, attempts with holes: %lld (%lld holes)\n", static_cast<long long>(f.stuck),
              static_cast<long long>(f.withHoles), static_cast<long long>(f.holes));
}

}  // namespace

// Summarises once and hands the same figures to each output. A false return does not mean that
// nothing was written: when only the plots fail, the JSON, CSV and page are in place and the
// plots' error is passed on last.
bool WriteReport(const fs::path& dir, const Plan& plan, const std::vector<Attempt>& sorted,
                 const std::vector<Timing>& timings, const std::vector<LevelPreview>& previews, std::string& error) {
  std::vector<LevelStats> stats = SummariseAll(sorted);
  if (!engine::WriteWholeFile(dir / kReportJsonFile, ReportJson(plan, stats).dump(1) + "\n", error) ||
      !engine::WriteWholeFile(dir / kReportCsvFile, ReportCsv(stats), error)) {
    return false;
  }
  PlotResult plots = DrawPlots(dir, plan, stats, sorted);
  // The page is written even without plots, and says nothing of them.
  if (!engine::WriteWholeFile(dir / kReportHtmlFile, ReportHtml(plan, stats, timings, plots.files, previews), error))
    return false;
  error = plots.error;
  return plots.error.empty();
}

// Picks the levels, checks the game and the folder, plays, writes the raw results and then the
// report. The raw results go first, so a failed plot or picture does not lose the attempts.
int RunSimulation(const SimOptions& o) {
  const fs::path assets = AssetsDir(o);
  std::vector<LevelEntry> levels;
  if (int code = PickRunLevels(o, assets, levels); code != kExitOk) return code;
  std::string error;
  Plan plan{levels, o.strategies, o.attempts, o.seed};
  const GameCommand command{GamePath(o), fs::absolute(assets)};
  // Tested before the output folder is made, so a wrong path costs no play and leaves no folder
  // behind.
  if (::access(command.game.c_str(), X_OK) != 0) {
    Complain("pourfall-sim", command.game.string() + ": no game program to run there (give --game PATH)");
    return kExitWorker;
  }
  const fs::path out = o.out;
  if (!MakeFolder(out, error)) {
    Complain("pourfall-sim", error);
    return kExitOutput;
  }

  const Shard shard = o.shard.value_or(Shard{});
  const int jobs = Jobs(o);
  // The difference of two rounded-down shares, so the parts add up to the whole: 1000 attempts in
  // 3 shards give 333, 333 and 334. It has to equal the attempts in units below, or the progress
  // bar would not end at full.
  const int64_t shardAttempts =
      TotalAttempts(plan) * shard.index / shard.count - TotalAttempts(plan) * (shard.index - 1) / shard.count;
  // One attempt a process: later attempts of one game process play on with
  // the player data the earlier ones left (tutorials seen, the straight
  // bombs' turn), so each attempt is a fresh player meeting the level, and
  // its result depends on its seed alone, not on --jobs or --shard.
  std::vector<WorkUnit> units = ShardUnits(plan, shard, 1);
  std::map<std::pair<std::string, std::string>, int64_t> perPair;
  // Counted from this shard's units, not from the plan, because a shard may hold only some of a
  // pair's attempts.
  for (const WorkUnit& u : units) perPair[{plan.levels[u.level].id, plan.strategies[u.strategy]}] += u.count;
  // Progress is written to standard error, so that stream decides between a bar and plain lines.
  Progress progress(shardAttempts, perPair, ::isatty(STDERR_FILENO) == 1);
  const auto start = std::chrono::steady_clock::now();
  // A whole run draws each level's opening board beside its attempts; shards leave that to merge.
  std::vector<LevelPreview> previews(shard.count == 1 && o.previews ? plan.levels.size() : 0);
  const std::vector<PreviewJob> previewJobs = PreviewJobs(out, plan, previews);
  // Plays the attempts and draws the pictures in one call, so the wall time taken below covers
  // both.
  PlayResult played = PlayUnits(plan, units, previewJobs, command, jobs, [&](const Attempt& a) { progress.Add(a); });
  // Ends the bar's line before a complaint or the totals are printed.
  progress.Done();
  const Timing timing{std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), jobs,
                      shardAttempts};
  if (!played.error.empty()) {
    Complain("pourfall-sim", played.error);
    return kExitWorker;
  }
  // Processes may finish in any order; sorting keeps that order out of attempts.csv and the
  // figures.
  std::sort(played.attempts.begin(), played.attempts.end(), AttemptBefore);
  if (!WriteRunFiles(out, plan, shard, played.attempts, timing, error)) {
    Complain("pourfall-sim", error);
    return kExitOutput;
  }
  std::printf("%lld attempts in %.1f s with %d game processes at once: %.1f attempts a second\n",
              static_cast<long long>(shardAttempts), timing.wallSeconds, jobs,
              timing.wallSeconds > 0 ? static_cast<double>(shardAttempts) / timing.wallSeconds : 0.0);
  PrintFaults(played.attempts);
  // A shard stops here, since figures from part of the attempts would not be the plan's. The merge
  // step reads the three files just written.
  if (shard.count > 1) {
    std::printf(
        "shard %d/%d written to %s; once every shard is done: pourfall-sim merge --out REPORT SHARD_FOLDERS...\n",
        shard.index, shard.count, out.c_str());
    return kExitOk;
  }
  const bool everyPreview = TakePreviews(plan, previewJobs, played.previewErrors, previews, "pourfall-sim");
  if (!WriteReport(out, plan, played.attempts, {timing}, previews, error)) {
    Complain("pourfall-sim", error);
    return kExitOutput;
  }
  std::printf("report: %s\n", (out / kReportHtmlFile).c_str());
  // A picture missing is an output not written, though every figure is.
  return everyPreview ? kExitOk : kExitOutput;
}

// Joins the folders of a sharded run into one report. The folders are all read and compared before
// the output folder is touched, so a refused merge writes nothing.
int RunMerge(const SimOptions& o) {
  std::vector<ShardFolder> folders;
  std::string error;
  for (const std::string& dir : o.shardDirs) {
    std::optional<ShardFolder> f = ReadShardFolder(dir, error);
    if (!f) {
      Complain("pourfall-sim merge", error);
      return kExitShards;
    }
    folders.push_back(std::move(*f));
  }
  // The folder the others are compared with. It exists because the command line requires at least
  // one, and the reference stays valid because folders grows no more.
  const ShardFolder& first = folders.front();
  std::set<int> indices;
  for (const ShardFolder& f : folders) {
    std::string problem;
    if (f.plan != first.plan)
      problem = "a different plan from " + (first.dir / kPlanFile).string() +
                " (levels, their files, bots, attempts or seed)";
    else if (f.shard.count != first.shard.count)
      problem = "shard count " + std::to_string(f.shard.count) + ", not " + std::to_string(first.shard.count);
    else if (!indices.insert(f.shard.index).second)
      problem = "shard " + std::to_string(f.shard.index) + " given twice";
    if (!problem.empty()) {
      Complain("pourfall-sim merge", (f.dir / kPlanFile).string() + ": " + problem);
      return kExitShards;
    }
  }
  // The indices are distinct and each lies within 1 to count, so a matching size means every shard
  // is there.
  if (static_cast<int>(indices.size()) != first.shard.count) {
    std::string missing;
    for (int i = 1; i <= first.shard.count; ++i) {
      if (!indices.count(i)) missing += (missing.empty() ? "" : ", ") + std::to_string(i);
    }
    Complain("pourfall-sim merge", "shard " + missing + " of " + std::to_string(first.shard.count) + " missing");
    return kExitShards;
  }
  std::vector<Attempt> all;
  std::vector<Timing> timings;
  for (ShardFolder& f : folders) {
    // Copied, not moved: CheckCoverage still goes through each folder's attempts to name the file
    // a bad row is in.
    all.insert(all.end(), f.attempts.begin(), f.attempts.end());
    if (f.timing) timings.push_back(*f.timing);
  }
  std::sort(all.begin(), all.end(), AttemptBefore);
  if (std::string problem = CheckCoverage(first.plan, all, folders); !problem.empty()) {
    Complain("pourfall-sim merge", problem);
    return kExitShards;
  }
  // Wall times and attempts add up, while jobs takes the largest. This sum goes into timing.json;
  // the page gets each shard's own timing.
  Timing total;
  for (const Timing& t : timings)
    total.wallSeconds += t.wallSeconds, total.attempts += t.attempts, total.jobs = std::max(total.jobs, t.jobs);
  const fs::path out = o.out;
  // Written before the pictures are tried, so the merged attempts are kept even if drawing fails.
  // The default Shard is the one a run without --shard uses.
  if (!MakeFolder(out, error) || !WriteRunFiles(out, first.plan, Shard{}, all, total, error)) {
    Complain("pourfall-sim merge", error);
    return kExitOutput;
  }
  // The opening boards are drawn here, once for the whole plan, by the game
  // and assets this machine has: a picture is only drawn of a level file
  // that is still the one measured.
  const fs::path assets = AssetsDir(o);
  const GameCommand command{GamePath(o), fs::absolute(assets)};
  std::vector<LevelPreview> previews(first.plan.levels.size());
  // Only the pictures need the game here, so its absence is noted for each level and does not stop
  // the merge.
  const bool haveGame = ::access(command.game.c_str(), X_OK) == 0;
  for (size_t i = 0; i < first.plan.levels.size(); ++i) {
    const LevelEntry& level = first.plan.levels[i];
    const fs::path file = level.file.empty() ? LevelFile(assets, level.id) : fs::path(level.file);
    const std::optional<std::string> sha256 = FileSha256(file);
    if (!haveGame)
      previews[i].problem = "no game program at " + command.game.string() + " to draw it (give --game PATH)";
    else if (!sha256)
      previews[i].problem = file.string() + " cannot be read";
    else if (*sha256 != level.sha256)
      previews[i].problem = file.string() + " has changed since it was measured";
  }
  const std::vector<PreviewJob> previewJobs = PreviewJobs(out, first.plan, previews);
  // There are no work units, so only pictures are drawn and the attempt callback has nothing to
  // do.
  const PlayResult drawn = PlayUnits(first.plan, {}, previewJobs, command, Jobs(o), [](const Attempt&) {});
  const bool everyPreview = TakePreviews(first.plan, previewJobs, drawn.previewErrors, previews, "pourfall-sim merge");
  if (!WriteReport(out, first.plan, all, timings, previews, error)) {
    Complain("pourfall-sim merge", error);
    return kExitOutput;
  }
  PrintFaults(all);
  std::printf("merged %zu shards: %s\n", folders.size(), (out / kReportHtmlFile).c_str());
  return everyPreview ? kExitOk : kExitOutput;
}

}  // namespace pourfall::sim
