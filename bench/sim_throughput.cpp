// Attempts a second of pourfall-sim with one game process against one per
// core, over the shipped levels with the greedy bot: the median of three runs
// each. Other work on the machine lowers the all-core figure; run it on a
// quiet one. The game processes' CPU time an attempt, which other work does
// not change, shows what running them side by side costs.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "SimCommandLine.h"
#include "SimRun.h"

namespace fs = std::filesystem;

namespace {

double ChildCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Figures {
  double perSecond = 0;
  double cpuMsPerAttempt = 0;
};

Figures Measure(int jobs, int attempts, const fs::path& out) {
  pourfall::sim::SimOptions o;
  o.attempts = attempts;
  o.strategies = {"greedy"};
  o.jobs = jobs;
  o.out = out.string();
  o.game = POURFALL_GAME_PATH;
  o.previews = false;  // attempts alone
  const double cpu = ChildCpuSeconds();
  if (pourfall::sim::RunSimulation(o) != 0) return {};
  std::ifstream in(out / "timing.json");
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json timing = nlohmann::json::parse(text.str());
  return {timing["attempts_per_second"].get<double>(),
          1000 * (ChildCpuSeconds() - cpu) / timing["attempts"].get<double>()};
}

// The median of three runs, by attempts a second.
Figures Median(int jobs, int attempts, const fs::path& out) {
  std::vector<Figures> runs;
  for (int i = 0; i < 3; ++i) runs.push_back(Measure(jobs, attempts, out));
  std::sort(runs.begin(), runs.end(), [](const Figures& a, const Figures& b) { return a.perSecond < b.perSecond; });
  return runs[1];
}

}  // namespace

int main() {
  const fs::path out = fs::temp_directory_path() / "pourfall-sim-throughput";
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const Figures one = Median(1, 10, out);
  const Figures all = Median(cores, 40, out);
  fs::remove_all(out);
  std::printf("\none game process:   %8.1f attempts/s  %6.1f ms CPU an attempt\n", one.perSecond, one.cpuMsPerAttempt);
  std::printf("%2d game processes: %8.1f attempts/s  %6.1f ms CPU an attempt  (%.1f x; %.0f %% of linear)\n", cores,
              all.perSecond, all.cpuMsPerAttempt, one.perSecond > 0 ? all.perSecond / one.perSecond : 0,
              one.perSecond > 0 ? 100 * all.perSecond / one.perSecond / cores : 0);
  return one.perSecond > 0 && all.perSecond > 0 ? 0 : 1;
}
