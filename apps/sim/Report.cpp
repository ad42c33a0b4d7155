/*
 * Turns a plan and its summed-up figures into the texts of a report: JSON and CSV for programs, a
 * web page for people. The functions return what they build and write no file themselves. PlanJson
 * and ReadPlanJson are a pair, as are TimingJson and ReadTimingJson, so a key changed in one must
 * change in the other. The readers check the type of a field before taking it and answer bad input
 * with an empty result.
 */
#include "Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "StatsJson.h"

namespace pourfall::sim {

using nlohmann::json;

namespace {

// Writes v with `places` digits after the point, rounded by snprintf: 45.67 with 1 place gives
// 45.7.
std::string Fixed(double v, int places) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", places, v);
  return text;
}

// An absent figure becomes empty text, so its cell or CSV field stays blank where a 0 would read
// as a measurement.
std::string Fixed(const std::optional<double>& v, int places) { return v ? Fixed(*v, places) : ""; }

// Makes text fit for HTML content and for attributes in double quotes. Each source character is
// looked at once, so the & of an entity just added is not escaped again: R&D becomes R&amp;D.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// A file name as a link: the characters a URL gives a meaning to, escaped.
std::string UrlPath(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : path) {
    // A plain char may be negative for bytes above 127, and its shifted value would then index
    // outside kHex. As unsigned, both halves stay within 0 to 15: a space, byte 32, becomes %20.
    const auto u = static_cast<unsigned char>(c);
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || c == '-' || c == '_' ||
        c == '.' || c == '/') {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

}  // namespace

std::string PreviewFileName(const LevelEntry& level) { return std::string(kPreviewsFolder) + "/" + level.id + ".png"; }

json PlanJson(const Plan& plan) {
  json levels = json::array();
  for (const LevelEntry& l : plan.levels) {
    json level = {{"id", l.id}, {"position", l.position}, {"sha256", l.sha256}};
    // Left out when empty; ReadPlanJson takes a missing file as empty and refuses one that is
    // present but empty.
    if (!l.file.empty()) level["file"] = l.file;
    levels.push_back(std::move(level));
  }
  return {{"attempts", plan.attempts}, {"seed", plan.seed}, {"strategies", plan.strategies}, {"levels", levels}};
}

std::optional<Plan> ReadPlanJson(const json& j, const std::string& fileName, std::string& error) {
  // Sets the message and gives the empty result in one step, so the first bad field ends the read,
  // e.g. plan.json: strategies/1: wants random, greedy or lookahead.
  auto fail = [&](const std::string& field, const std::string& want) {
    error = fileName + ": " + field + ": wants " + want;
    return std::nullopt;
  };
  // Keys not asked for are ignored, which lets a shard's plan.json carry its extra shard object.
  if (!j.is_object()) return fail("/", "an object");
  Plan plan;
  // The order of the tests matters: indexing a const object by a missing key is undefined in
  // nlohmann json, and get on a value of the wrong type throws.
  if (!j.contains("attempts") || !j["attempts"].is_number_integer() || j["attempts"].get<int64_t>() < 1)
    return fail("attempts", "a count of 1 or more");
  plan.attempts = j["attempts"].get<int>();
  // The parser stores a whole number without a minus sign as unsigned, so 0 passes while -1 and
  // 1.5 are refused.
  if (!j.contains("seed") || !j["seed"].is_number_unsigned()) return fail("seed", "a whole number");
  plan.seed = j["seed"].get<uint64_t>();
  if (!j.contains("strategies") || !j["strategies"].is_array() || j["strategies"].empty())
    return fail("strategies", "a list of bots");
  for (size_t i = 0; i < j["strategies"].size(); ++i) {
    const json& s = j["strategies"][i];
    // StrategyRank gives the table's size for a name it does not hold.
    if (!s.is_string() || StrategyRank(s.get<std::string>()) == static_cast<int>(kStrategies.size())) {
      return fail("strategies/" + std::to_string(i), "random, greedy or lookahead");
    }
    plan.strategies.push_back(s.get<std::string>());
  }
  if (!j.contains("levels") || !j["levels"].is_array() || j["levels"].empty())
    return fail("levels", "a list of levels");
  for (size_t i = 0; i < j["levels"].size(); ++i) {
    const json& l = j["levels"][i];
    const std::string at = "levels/" + std::to_string(i);
    if (!l.is_object()) return fail(at, "an object");
    if (!l.contains("id") || !l["id"].is_string()) return fail(at + "/id", "a level id");
    if (!l.contains("position") || !l["position"].is_number_integer())
      return fail(at + "/position", "a play-order position");
    if (!l.contains("sha256") || !l["sha256"].is_string()) return fail(at + "/sha256", "the level file's hash");
    if (l.contains("file") && (!l["file"].is_string() || l["file"].get<std::string>().empty()))
      return fail(at + "/file", "the level file's path");
    plan.levels.push_back({l["id"].get<std::string>(), l["position"].get<int>(), l["sha256"].get<std::string>(),
                           l.value("file", std::string())});
  }
  return plan;
}

// The rate is derived from the other figures: 400 attempts in 12.5 s give 32. ReadTimingJson does
// not take it back, and a wall time of 0 gives 0 in place of a division by zero.
json TimingJson(const Timing& t) {
  return {{"wall_seconds", Round(t.wallSeconds, 3)},
          {"jobs", t.jobs},
          {"attempts", t.attempts},
          {"attempts_per_second", t.wallSeconds > 0 ? Round(static_cast<double>(t.attempts) / t.wallSeconds, 1) : 0.0}};
}

std::optional<Timing> ReadTimingJson(const json& j) {
  // A missing key comes back as null, which fails the type test just as a wrong value does, so
  // both end in nullopt.
  if (!j.is_object() || !j.value("wall_seconds", json()).is_number() || !j.value("jobs", json()).is_number_integer() ||
      !j.value("attempts", json()).is_number_integer()) {
    return std::nullopt;
  }
  return Timing{j["wall_seconds"].get<double>(), j["jobs"].get<int>(), j["attempts"].get<int64_t>()};
}

json ReportJson(const Plan& plan, const std::vector<LevelStats>& stats) {
  json results = json::array();
  for (const LevelStats& s : stats) results.push_back(StatsJson(s));
  json report = PlanJson(plan);
  report["results"] = results;
  return report;
}

std::string ReportCsv(const std::vector<LevelStats>& stats) {
  std::ostringstream out;
  // The column names must keep the order of the values written in the loop below.
  out << "level,position,strategy,attempts,won,win_rate,win_rate_95_low,win_rate_95_high,moves_left_on_wins_median,"
         "moves_left_on_wins_best_5_percent,goals_open_on_losses_mean,goals_open_on_losses_median,moves_used_mean,"
         "currency_earned_mean,"
         "stuck,attempts_with_holes,holes\n";
  for (const LevelStats& s : stats) {
    out << s.levelId << ',' << s.position << ',' << s.strategy << ',' << s.attempts << ',' << s.won << ','
        << Fixed(s.winRate, 4) << ',' << Fixed(s.winRate95.low, 4) << ',' << Fixed(s.winRate95.high, 4) << ','
        << Fixed(s.movesLeftMedian, 1) << ',' << Fixed(s.movesLeftBest5, 1) << ',' << Fixed(s.goalsOpenMean, 3) << ','
        << Fixed(s.goalsOpenMedian, 1) << ',' << Fixed(s.movesUsedMean, 3) << ',' << Fixed(s.currencyEarnedMean, 3)
        << ',' << s.stuck << ',' << s.withHoles << ',' << s.holes << '\n';
  }
  return out.str();
}

// Builds the page in one stream: totals, plots, the table of win rates per level, then a row of
// full figures per entry in stats. Text from the plan, the stats, the plots or the previews goes
// through Escape first; numbers are written as they are.
std::string ReportHtml(const Plan& plan, const std::vector<LevelStats>& stats, const std::vector<Timing>& timings,
                       const std::vector<std::string>& plotFiles, const std::vector<LevelPreview>& previews) {
  std::ostringstream h;
  h << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Pourfall difficulty</title>\n<style>\n"
       "body{font-family:sans-serif;margin:2em;color:#222}table{border-collapse:collapse}td,th{padding:.25em "
       ".6em;border-bottom:1px solid #ddd;white-space:nowrap;"
       "text-align:right}th{background:#f3f3f3}td.l{text-align:left}tr.first td{border-top:2px solid "
       "#999}img{max-width:100%;margin:1em 0}\n"
       "td.p{padding:.2em}td.p img{margin:0;display:block}.none{display:inline-block;width:12em;white-space:normal;"
       "text-align:left;color:#a33}\n"
       ".bar{display:inline-block;height:.8em;background:#4a90d9;vertical-align:middle}\n</style></head><body>\n";
  // Seeds run on from plan.seed, so seed 1 with 100 attempts reads as seeds 1 to 100.
  h << "<h1>Pourfall difficulty</h1>\n<p>" << plan.levels.size() << " levels &times; " << plan.strategies.size()
    << " bots &times; " << plan.attempts << " attempts, seeds " << plan.seed << " to "
    << plan.seed + static_cast<uint64_t>(plan.attempts) - 1 << ".";
  // Shard times are added up as if the shards had run one after another: 200 attempts in 10 s and
  // 200 in 15 s give 400 / 25 = 16 a second.
  double wall = 0;
  int64_t attempts = 0;
  for (const Timing& t : timings) wall += t.wallSeconds, attempts += t.attempts;
  if (!timings.empty()) {
    h << " Played in " << Fixed(wall, 1) << " s of wall time";
    if (timings.size() > 1)
      h << " over " << timings.size() << " shards";
    else
      h << " with " << timings.front().jobs << " game processes at once";
    h << ", " << Fixed(wall > 0 ? static_cast<double>(attempts) / wall : 0, 1) << " attempts a second.";
  }
  const Faults faults = FaultsOf(stats);
  h << " Stuck attempts: " << faults.stuck << "; attempts with holes: " << faults.withHoles << " (" << faults.holes
    << " holes).</p>\n";
  for (const std::string& plot : plotFiles)
    h << "<img src=\"" << Escape(plot) << "\" alt=\"" << Escape(plot) << "\">\n";
  // Win rates at a glance: a row per level, its opening board, a column per bot.
  const int shownHeight = (kPreviewHeight * kPreviewShownWidth + kPreviewWidth / 2) / kPreviewWidth;
  const bool pictures = !previews.empty();
  h << "<table>\n<tr><th>#</th><th>level</th>" << (pictures ? "<th>opening board</th>" : "");
  for (const std::string& strategy : plan.strategies) h << "<th>" << Escape(strategy) << "</th>";
  h << "</tr>\n";
  for (size_t i = 0; i < plan.levels.size(); ++i) {
    const LevelEntry& level = plan.levels[i];
    h << "<tr><td>" << level.position << "</td><td class=\"l\">" << Escape(level.id) << "</td>";
    // previews goes by the plan's level order; if it is shorter than the plan, the remaining
    // levels get a cell saying not drawn.
    const LevelPreview preview = i < previews.size() ? previews[i] : LevelPreview{"", "not drawn"};
    if (pictures && !preview.file.empty()) {
      // Percent-escaped so that a level id with a # or a space still leads to its file.
      const std::string link = Escape(UrlPath(preview.file));
      h << "<td class=\"p\"><a href=\"" << link << "\"><img src=\"" << link << "\" width=\"" << kPreviewShownWidth
        << "\" height=\"" << shownHeight << "\" alt=\"level " << Escape(level.id) << " as it opens\"></a></td>";
    } else if (pictures) {
      h << "<td class=\"p\"><span class=\"none\">no picture: " << Escape(preview.problem) << "</span></td>";
    }
    for (const std::string& strategy : plan.strategies) {
      // Looked up by level id and bot because a pair may have no figures; its cell is then blank,
      // without a lone % sign.
      auto it = std::find_if(stats.begin(), stats.end(),
                             [&](const LevelStats& s) { return s.levelId == level.id && s.strategy == strategy; });
      h << "<td>" << (it == stats.end() ? "" : Fixed(100 * it->winRate, 1) + " %") << "</td>";
    }
    h << "</tr>\n";
  }
  h << "</table>\n";
  h << "<table>\n<tr><th>#</th><th>level</th><th>bot</th><th>attempts</th><th>won</th><th colspan=2>win rate (95 "
       "%)</th>"
       "<th>moves left on wins: median</th><th>best 5 %</th><th>goal units open on losses: mean</th><th>moves a "
       "try</th><th>coins a try</th><th>stuck</th><th>with holes</th><th>holes</th></tr>\n";
  std::string lastLevel;
  for (const LevelStats& s : stats) {
    // Marks where a new level begins, which draws the heavier line above it. This needs stats
    // grouped by level, or one level would be marked several times.
    const bool first = s.levelId != lastLevel;
    lastLevel = s.levelId;
    // The bar is 60 px wide at a full win rate, so 0.45 gives 27 px.
    h << "<tr" << (first ? " class=\"first\"" : "") << "><td>" << s.position << "</td><td class=\"l\">"
      << Escape(s.levelId) << "</td><td class=\"l\">" << Escape(s.strategy) << "</td><td>" << s.attempts << "</td><td>"
      << s.won << "</td><td>" << Fixed(100 * s.winRate, 1)
      << " % <span class=\"bar\" style=\"width:" << Fixed(60 * s.winRate, 0) << "px\"></span></td><td>"
      << Fixed(100 * s.winRate95.low, 1) << "&ndash;" << Fixed(100 * s.winRate95.high, 1) << " %</td><td>"
      << Fixed(s.movesLeftMedian, 1) << "</td><td>" << Fixed(s.movesLeftBest5, 1) << "</td><td>"
      << Fixed(s.goalsOpenMean, 2) << "</td><td>" << Fixed(s.movesUsedMean, 2) << "</td><td>"
      << Fixed(s.currencyEarnedMean, 1) << "</td><td>" << s.stuck << "</td><td>" << s.withHoles << "</td><td>"
      << s.holes << "</td></tr>\n";
  }
  h << "</table>\n<p>Best 5 %: the fewest moves left among the 5 % of won attempts that left the most. "
       "Stuck: attempts that ended, lost, with moves left and no move to make. "
       "With holes: attempts that ended with empty slots no tile can reach any more; holes: those slots. "
       "Level files and their SHA-256 are in report.json.</p>\n</body></html>\n";
  return h.str();
}

}  // namespace pourfall::sim
