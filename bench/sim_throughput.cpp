// Attempts a second of pourfall-sim with one game process against one per
// core, over the shipped levels with the greedy bot: the median of three runs
// each. Other work on the machine lowers the all-core figure; run it on a
// quiet one.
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

double AttemptsPerSecond(int jobs, int attempts, const fs::path& out) {
  pourfall::sim::SimOptions o;
  o.attempts = attempts;
  o.strategies = {"greedy"};
  o.jobs = jobs;
  o.out = out.string();
  o.game = POURFALL_GAME_PATH;
  if (pourfall::sim::RunSimulation(o) != 0) return 0;
  std::ifstream in(out / "timing.json");
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str())["attempts_per_second"].get<double>();
}

double Median(int jobs, int attempts, const fs::path& out) {
  std::vector<double> rates;
  for (int i = 0; i < 3; ++i) rates.push_back(AttemptsPerSecond(jobs, attempts, out));
  std::sort(rates.begin(), rates.end());
  return rates[1];
}

}  // namespace

int main() {
  const fs::path out = fs::temp_directory_path() / "pourfall-sim-throughput";
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const double one = Median(1, 10, out);
  const double all = Median(cores, 40, out);
  fs::remove_all(out);
  std::printf("\none game process:   %8.1f attempts/s\n%2d game processes: %8.1f attempts/s  (%.1f x; %.0f %% of linear)\n", one, cores, all,
              one > 0 ? all / one : 0, one > 0 ? 100 * all / one / cores : 0);
  return one > 0 && all > 0 ? 0 : 1;
}
