// One whole move on a 9 x 9 board of bottles in four colours: a tap on the
// largest cluster through the input layer until OnCollectionFinished, with
// the shipped tuning, simulated headless at 1/60 s (RunFrame, no drawing).
// Reports CPU time per move, the game time it covers, and their ratio
// (x_realtime; the target is 300 or more).

#include <benchmark/benchmark.h>

#include "BottleBoard.h"
#include "app/Scenes.h"
#include "board/CollectionHandler.h"
#include "board/NormalTile.h"
#include "board/TileFormation.h"
#include "board/TileHelper.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "level/GameData.h"
#include "level/GameManager.h"

namespace {

using namespace pourfall;

constexpr double kStep = 1.0 / 60;
constexpr int kSide = 9;
constexpr int kMostFrames = 60 * 60;  // a move that has not finished in a minute is broken

NormalTile* LargestTappableCluster() {
  NormalTile* best = nullptr;
  size_t bestSize = 0;
  for (NormalTile* bottle : GameManager::Instance->Formation->NormalTiles()) {
    if (!bottle->AcceptsTap()) continue;
    size_t size = TileHelper::GetClusterFrom(bottle).size();
    if (size > bestSize) {
      bestSize = size;
      best = bottle;
    }
  }
  return best;
}

void BM_PourMove(benchmark::State& state) {
  Assets& assets = bench::ShippedAssets();
  int progress = bench::PrepareBottleBoard(assets, kSide);
  engine::Engine game({.seed = 1});
  RegisterScenes(game, assets);
  int finished = 0;
  engine::Subscription sub = CollectionHandler::OnCollectionFinished.Subscribe([&finished] { ++finished; });

  double cpu = 0, gameTime = 0;
  int64_t moves = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    game.random().Seed(seed++);
    GameData::SetProgressOverride(progress);
    game.LoadSceneNow("MainLevel");
    for (int i = 0; i < 30; ++i) game.RunFrame(kStep);  // first starts, fade-in
    NormalTile* target = LargestTappableCluster();
    if (!target) {
      state.SkipWithError("no tappable bottle");
      break;
    }
    engine::Vec2 screen = game.input().WorldToScreen(target->transform().position());
    finished = 0;
    state.ResumeTiming();

    double start = bench::CpuSeconds();
    game.input().QueuePointerDown(screen);
    game.input().QueuePointerUp(screen);
    int frames = 0;
    while (finished == 0 && frames < kMostFrames) {
      game.RunFrame(kStep);
      ++frames;
    }
    cpu += bench::CpuSeconds() - start;
    gameTime += frames * kStep;
    ++moves;
    if (finished == 0) {
      state.SkipWithError("the move never finished");
      break;
    }
  }
  GameData::SetProgressOverride(std::nullopt);
  if (moves > 0 && cpu > 0) {
    state.counters["game_s"] = gameTime / static_cast<double>(moves);
    state.counters["cpu_ms"] = 1000 * cpu / static_cast<double>(moves);
    state.counters["x_realtime"] = gameTime / cpu;
  }
}

BENCHMARK(BM_PourMove)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
