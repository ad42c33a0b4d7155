// How the board scales: level 005's four colours and shipped tuning on N x N
// boards of bottles (N = 9, 15, 20, 30), headless at 1/60 s with no drawing.
//   RestFrame:   one frame of a settled board; per_bottle_s is the figure
//                to compare across sizes (at most 1.3x from 81 to 900 bottles).
//   Move:        one whole move, from the tap on the greedy bot's choice until
//                OnCollectionFinished (the choice itself is not timed);
//                cpu_ms per move and x_realtime (game time / CPU time).
//   BotDecision: one greedy choice of the bottle to tap.
// Medians over repetitions.

#include <benchmark/benchmark.h>

#include "BottleBoard.h"
#include "app/AutoPlayer.h"
#include "board/CollectionHandler.h"
#include "board/NormalTile.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "level/GameData.h"
#include "level/GameManager.h"

namespace {

using namespace pourfall;

constexpr double kStep = 1.0 / 60;
constexpr int kSettleFrames = 600;    // every container settles on its spring
constexpr int kStartFrames = 30;      // first starts and the fade-in
constexpr int kMostFrames = 60 * 60;  // a move that has not finished in a minute is broken

// A level scene with an N x N board, loaded and run for `frames` frames.
struct Board {
  Board(int side, uint64_t seed, int frames) : game({.seed = seed}) {
    Assets& assets = bench::ShippedAssets();
    progress = bench::PrepareBottleBoard(assets, side);
    RegisterScenes(game, assets);
    Reload(seed, frames);
  }
  ~Board() { GameData::SetProgressOverride(std::nullopt); }

  void Reload(uint64_t seed, int frames) {
    game.random().Seed(seed);
    GameData::SetProgressOverride(progress);
    game.LoadSceneNow("MainLevel");
    for (int i = 0; i < frames; ++i) game.RunFrame(kStep);
  }

  bool started() const { return GameManager::Instance && GameManager::Instance->Formation; }

  engine::Engine game;
  int progress = 0;
};

void BM_RestFrame(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  Board board(side, 1, kSettleFrames);
  if (!board.started()) return state.SkipWithError("the level did not start");
  for (auto _ : state) board.game.RunFrame(kStep);
  state.counters["per_bottle_s"] = benchmark::Counter(
      static_cast<double>(side * side), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Move(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  Board board(side, 1, 0);
  AutoPlayer bot(AutoPlayStrategy::Greedy, 1);
  int finished = 0;
  engine::Subscription sub = CollectionHandler::OnCollectionFinished.Subscribe([&finished] { ++finished; });
  double cpu = 0, gameTime = 0;
  int64_t moves = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    board.Reload(seed++, kStartFrames);
    finished = 0;
    PlayerTile* target = bot.Choose(board.game);
    if (!target) return state.SkipWithError("no tappable bottle");
    engine::Vec2 screen = board.game.input().WorldToScreen(target->transform().position());
    state.ResumeTiming();

    double start = bench::CpuSeconds();
    board.game.input().QueuePointerDown(screen);
    board.game.input().QueuePointerUp(screen);
    int frames = 0;
    while (finished == 0 && frames < kMostFrames) {
      board.game.RunFrame(kStep);
      ++frames;
    }
    cpu += bench::CpuSeconds() - start;
    gameTime += frames * kStep;
    ++moves;
    if (finished == 0) return state.SkipWithError("the move never finished");
  }
  if (moves > 0 && cpu > 0) {
    state.counters["cpu_ms"] = 1000 * cpu / static_cast<double>(moves);
    state.counters["game_s"] = gameTime / static_cast<double>(moves);
    state.counters["x_realtime"] = gameTime / cpu;
  }
}

void BM_BotDecision(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  Board board(side, 1, kStartFrames);
  AutoPlayer bot(AutoPlayStrategy::Greedy, 1);
  for (auto _ : state) benchmark::DoNotOptimize(bot.Choose(board.game));
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int side : {9, 15, 20, 30}) b->Arg(side);
  b->Repetitions(5)->ReportAggregatesOnly(true);
}

}  // namespace

BENCHMARK(BM_RestFrame)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Move)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BotDecision)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
