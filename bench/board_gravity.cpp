// One gravity pass (TileFormation::BringDownTiles) on a 9 x 9 board of
// bottles with 20 empty slots scattered over it: falls, refills, their
// colours and the two announcements.
// The board is built afresh and emptied before every pass, outside the timed part. The second
// case turns refills off: the falls alone, without making 20 new bottles.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/Scenes.h"
#include "board/FormationSlot.h"
#include "board/NormalTile.h"
#include "board/TileFormation.h"
#include "engine/testing/TestHost.h"
#include "level/GameManager.h"
#include "level/assets/Assets.h"

namespace {

using namespace pourfall;

constexpr int kSide = 9;
constexpr int kEmpty = 20;

struct Board {
  Assets assets;
  engine::testing::TestHost host;
  // The cells emptied before each pass: 7 is prime to 81, so these are distinct
  // and spread over every row and column.
  std::vector<engine::Vec2> holes;

  explicit Board(bool refill) {
    RegisterTemplates();
    assets.config.RefillDisabled = !refill;
    assets.config.TilesFallSpeed = 0.1f;
    assets.prefabs.NormalTilePrefab = "NormalTile";
    assets.prefabs.FormationSlotPrefab = "FormationSlot";
    for (const char* id : {"red", "green", "blue", "yellow"}) {
      assets.colors.push_back(std::make_unique<TileData>());
      assets.colors.back()->id = id;
      assets.tileSet.Tiles.push_back(assets.colors.back().get());
    }
    auto level = std::make_unique<LevelData>();
    level->id = "bench";
    level->Moves = 99;
    level->RequiredColors.resize(4);
    level->FormationPrefab.columns = kSide;
    level->FormationPrefab.rows = kSide;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        TilePlacement p;
        p.templateName = "NormalTile";
        p.position = level->FormationPrefab.CellCentre(x, y);
        level->FormationPrefab.tiles.push_back(p);
      }
    }
    for (int i = 0; i < kEmpty; ++i) {
      int cell = (i * 7) % (kSide * kSide);
      holes.push_back(level->FormationPrefab.CellCentre(cell % kSide, cell / kSide));
    }
    assets.allLevels.push_back(std::move(level));
    assets.levels.initialLevels = {assets.allLevels[0].get()};

    host.engine().RegisterScene("GravityBench", [this](engine::Engine& e) {
      auto* m = e.CreateObject("GameManager")->AddComponent<GameManager>();
      m->UseAssets(assets);
    });
  }

  // A full board again, then the holes, as a pour would leave them.
  void Reset() {
    host.engine().LoadSceneNow("GravityBench");
    host.Frames(1);
    MakeHoles();
  }

  TileFormation& formation() { return *GameManager::Instance->Formation; }

  void MakeHoles() {
    for (FormationSlot* s : formation().Slots()) {
      engine::Vec2 at = s->transform().position().xy();
      for (engine::Vec2 h : holes) {
        if (engine::Distance(at, h) < 0.01f) {
          PlayerTile* t = s->AttachedTile();
          s->DetachTile();
          if (t) host.engine().Destroy(&t->object());
        }
      }
    }
    host.Frames(1);
  }
};

void BM_BringDownTiles(benchmark::State& state) {
  Board board(state.range(0) != 0);
  for (auto _ : state) {
    state.PauseTiming();
    board.Reset();
    state.ResumeTiming();
    board.formation().BringDownTiles();
  }
  // Refilled, no hole is left; without refills the 20 holes have risen to the top.
  const size_t expected = state.range(0) != 0 ? 0 : static_cast<size_t>(kEmpty);
  if (board.formation().EmptySlots().size() != expected) state.SkipWithError("wrong board after the pass");
}
BENCHMARK(BM_BringDownTiles)
    ->ArgName("refill")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
