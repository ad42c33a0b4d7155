// Opening the player's save at start-up: a realistic save (every game key
// plus the consent keys, a few pages), opened and checked as the game does,
// and the two SQLite checks on their own for comparison. Run with
// --benchmark_repetitions=N and read the medians.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/store/DataDir.h"
#include "engine/store/SqliteStore.h"

namespace {

namespace fs = std::filesystem;

// The game's keys as they are in a player's save after some play.
constexpr const char* kKeys[] = {
    "totalplayercurrency", "LevelsFinishedKey",        "musicsettingkey",
    "hapticsettingkey",    "diagonalbombdirectionkey", "bombtutorialkey",
    "taptutorialkey",      "eggstutorialkey",          "safetutorialkey",
    "gifttutorialkey",     "cameratutorialkey",        "jartutorialkey",
    "wardrobetutorialkey", "birdhousetutorialkey",     "glasstutorialkey",
    "boxtutorialkey",      "AnalyticsConsent",         "AdConsent",
};

class Save {
 public:
  Save() : dir_(fs::temp_directory_path() / ("pourfall-store-bench-" + std::to_string(getpid()))) {
    fs::remove_all(dir_);
    engine::SqliteStore store(file());
    int i = 0;
    for (const char* key : kKeys) store.SetInt(key, ++i * 37);
  }
  ~Save() { fs::remove_all(dir_); }
  fs::path file() const { return engine::StorePath(dir_); }

 private:
  fs::path dir_;
};

const Save& TheSave() {
  static const Save save;
  return save;
}

void BM_OpenSave(benchmark::State& state) {
  const fs::path file = TheSave().file();
  for (auto _ : state) {
    engine::SqliteStore store(file);
    benchmark::DoNotOptimize(store.GetInt("totalplayercurrency"));
  }
  state.counters["file_bytes"] = static_cast<double>(fs::file_size(file));
}
BENCHMARK(BM_OpenSave)->Unit(benchmark::kMicrosecond);

// Start-up as the game runs it: open, a payment, the first scene load (which
// empties the log), close.
void BM_OpenPayLoadSceneClose(benchmark::State& state) {
  const fs::path file = TheSave().file();
  for (auto _ : state) {
    engine::SqliteStore store(file);
    store.AddInt("totalplayercurrency", 1);
    store.SceneLoaded();
  }
}
BENCHMARK(BM_OpenPayLoadSceneClose)->Unit(benchmark::kMicrosecond);

// Start-up of the headless game's first frame: open, the start scene loads, close.
void BM_OpenLoadSceneClose(benchmark::State& state) {
  const fs::path file = TheSave().file();
  for (auto _ : state) {
    engine::SqliteStore store(file);
    store.SceneLoaded();
  }
}
BENCHMARK(BM_OpenLoadSceneClose)->Unit(benchmark::kMicrosecond);

void RunPragma(benchmark::State& state, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(TheSave().file().string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  for (auto _ : state) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
}

void BM_QuickCheck(benchmark::State& state) { RunPragma(state, "PRAGMA quick_check"); }
void BM_IntegrityCheck(benchmark::State& state) { RunPragma(state, "PRAGMA integrity_check"); }
BENCHMARK(BM_QuickCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IntegrityCheck)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
