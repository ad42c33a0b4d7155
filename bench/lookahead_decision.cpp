// What one lookahead decision costs: the lookahead bot plays attempts of a
// shipped level (005 unless given, seeds 1.. as `pourfall --headless
// --autoplay lookahead --attempts K --seed 1` does), and every frame whose
// bot step played trials is timed: this process's CPU plus that of the
// copies it reaped, user and kernel apart. Prints the median, the quartiles
// and the mean over the decisions, and the result line of every attempt.
// SIDE plays level 005 on a SIDE x SIDE board of bottles (see BottleBoard.h).
//   lookahead_decision [LEVEL_ID [ATTEMPTS [SIDE]]]
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BottleBoard.h"
#include "app/PlaySession.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "level/GameData.h"

namespace {

using namespace pourfall;

struct Cpu {
  double user = 0, kernel = 0;
  Cpu operator-(const Cpu& o) const { return {user - o.user, kernel - o.kernel}; }
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

// This process and its reaped copies.
Cpu Now(double* children = nullptr) {
  rusage self{}, copies{};
  getrusage(RUSAGE_SELF, &self);
  getrusage(RUSAGE_CHILDREN, &copies);
  if (children) *children = Seconds(copies.ru_utime) + Seconds(copies.ru_stime);
  return {Seconds(self.ru_utime) + Seconds(copies.ru_utime), Seconds(self.ru_stime) + Seconds(copies.ru_stime)};
}

double At(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

}  // namespace

int main(int argc, char** argv) {
  const std::string id = argc > 1 ? argv[1] : "005";
  const int attempts = argc > 2 ? std::atoi(argv[2]) : 10;
  const int side = argc > 3 ? std::atoi(argv[3]) : 0;
  Assets& assets = bench::ShippedAssets();
  if (side > 0 && id == "005") bench::PrepareBottleBoard(assets, side);
  const LevelData* level = assets.FindLevel(id);
  const auto& order = assets.levels.initialLevels;
  const auto at = std::find(order.begin(), order.end(), level);
  if (!level || at == order.end()) {
    std::fprintf(stderr, "lookahead_decision: no level %s in the play order\n", id.c_str());
    return 2;
  }
  const double dt = 1.0 / 60;
  engine::Engine game({.seed = 1, .framesDrawn = false});
  engine::AudioOptions audio;
  audio.useDevice = false;
  game.AddService(std::make_unique<engine::AudioSystem>(audio));
  GameData::SetProgressOverride(static_cast<int>(at - order.begin()));
  RegisterScenes(game, assets);
  game.LoadSceneNow("Start");
  PlaySessionOptions options;
  options.autoplay = AutoPlayStrategy::Lookahead;
  options.attempts = attempts;
  options.seed = 1;
  options.level = static_cast<int>(at - order.begin()) + 1;
  PlaySession session(game, options, [](const std::string& line) { std::printf("%s\n", line.c_str()); });

  std::vector<double> user, kernel, total;
  for (long frame = 0; frame < 60L * 60 * 60; ++frame) {
    double childrenBefore = 0, childrenAfter = 0;
    const Cpu before = Now(&childrenBefore);
    session.BeforeFrame(dt);
    const Cpu spent = Now(&childrenAfter) - before;
    if (childrenAfter > childrenBefore) {  // the bot's step played trials: a decision
      user.push_back(spent.user * 1e3);
      kernel.push_back(spent.kernel * 1e3);
      total.push_back((spent.user + spent.kernel) * 1e3);
    }
    game.RunFrame(dt);
    if (!session.AfterFrame()) break;
  }
  double mean = 0;
  for (double t : total) mean += t / static_cast<double>(std::max<size_t>(total.size(), 1));
  std::printf(
      "level %s, %d attempts, %zu decisions: CPU a decision (ms) median %.1f (user %.1f, kernel %.1f), "
      "quartiles %.1f-%.1f, mean %.1f\n",
      id.c_str(), attempts, total.size(), At(total, 0.5), At(user, 0.5), At(kernel, 0.5), At(total, 0.25),
      At(total, 0.75), mean);
  GameData::SetProgressOverride(std::nullopt);
  return total.empty() ? 1 : 0;
}
