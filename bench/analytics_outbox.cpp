// One analytics event appended to the outbox in the player's file, as the
// game does at a level's start and end (a handful per level, each in a frame),
// and reading a full outbox back for --analytics-export. Run with
// --benchmark_repetitions=N and read the medians.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/store/DataDir.h"
#include "engine/store/EventOutbox.h"
#include "engine/store/SqliteStore.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kEvent =
    R"({"kind":"custom","name":"Moves_Remaining","properties":{"Level_No":12,"Amount":3},"types":{"Level_No":"int32","Amount":"uint32"}})";

fs::path Folder(const char* name) { return fs::temp_directory_path() / (std::string(name) + std::to_string(getpid())); }

void BM_AppendEvent(benchmark::State& state) {
  const fs::path dir = Folder("pourfall-outbox-bench-");
  fs::remove_all(dir);
  {
    engine::SqliteStore store(engine::StorePath(dir));  // opened first, as in the game
    engine::EventOutbox outbox(engine::StorePath(dir));
    for (auto _ : state) outbox.Append(0, "Moves_Remaining", kEvent);
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_AppendEvent)->Unit(benchmark::kMicrosecond);

void BM_AppendPastTheLimit(benchmark::State& state) {
  const fs::path dir = Folder("pourfall-outbox-full-bench-");
  fs::remove_all(dir);
  {
    engine::SqliteStore store(engine::StorePath(dir));
    engine::EventOutbox outbox(engine::StorePath(dir));
    for (size_t i = 0; i < engine::EventOutbox::kDefaultLimit; ++i) outbox.Append(0, "Moves_Remaining", kEvent);
    for (auto _ : state) outbox.Append(0, "Moves_Remaining", kEvent);  // each drops the oldest
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_AppendPastTheLimit)->Unit(benchmark::kMicrosecond);

void BM_ReadFullOutbox(benchmark::State& state) {
  const fs::path dir = Folder("pourfall-outbox-read-bench-");
  fs::remove_all(dir);
  {
    engine::SqliteStore store(engine::StorePath(dir));
    engine::EventOutbox outbox(engine::StorePath(dir));
    for (size_t i = 0; i < engine::EventOutbox::kDefaultLimit; ++i) outbox.Append(0, "Moves_Remaining", kEvent);
    for (auto _ : state) benchmark::DoNotOptimize(outbox.Events());
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_ReadFullOutbox)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
