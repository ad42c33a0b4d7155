// One idle frame of the real level scene: a 9 x 9 board of real bottles
// (liquid, glass, jelly bodies and springs) at rest, headless at 1/60 s with
// no drawing. Reports the median over repetitions; the target is 60 us.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/GameInitializer.h"
#include "app/Scenes.h"
#include "engine/core/Engine.h"
#include "level/GameManager.h"
#include "level/assets/Assets.h"

namespace {

using pourfall::Assets;

constexpr int kSide = 9;
constexpr double kStep = 1.0 / 60.0;
// Long enough for every container to settle on its spring.
constexpr int kSettleFrames = 600;

// The returned Assets owns the level and the colours, while tileSet and initialLevels only hold
// raw pointers to them. Whoever uses those lists must therefore keep this object alive.
std::unique_ptr<Assets> BoardAssets() {
  auto assets = std::make_unique<Assets>();
  assets->config.TilesFallSpeed = 0.15f;
  assets->prefabs.NormalTilePrefab = "NormalTile";
  assets->prefabs.FormationSlotPrefab = "FormationSlot";
  assets->prefabs.LiquidBubblePrefab = "LiquidBubble";
  const unsigned colours[] = {0xE69F00, 0x56B4E9, 0x009E73, 0xF0E442};
  const pourfall::TileSymbol symbols[] = {pourfall::TileSymbol::Circle, pourfall::TileSymbol::Triangle,
                                          pourfall::TileSymbol::Square, pourfall::TileSymbol::Diamond};
  for (int i = 0; i < 4; ++i) {
    auto c = std::make_unique<pourfall::TileData>();
    c->id = "colour" + std::to_string(i);
    c->LiquidColor = engine::Color::FromHex(colours[i]);
    // Halves each channel: the shift pushes a channel's lowest bit into the one below it, and the
    // mask clears it. 0xE69F00 becomes 0x734F80, then 0x734F00.
    c->BottomColor = engine::Color::FromHex(colours[i] >> 1 & 0x7F7F7F);
    c->Symbol = symbols[i];
    // The raw pointer is taken before the move two lines of ownership later, because c is null
    // afterwards; the TileData itself stays where it is.
    assets->tileSet.Tiles.push_back(c.get());
    assets->colors.push_back(std::move(c));
  }
  auto level = std::make_unique<pourfall::LevelData>();
  level->id = "idle";
  level->Moves = 20;
  level->FormationPrefab.columns = kSide;
  level->FormationPrefab.rows = kSide;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      pourfall::TilePlacement p;
      p.templateName = "NormalTile";
      // kSide / 2 is 4 in integer division, so both coordinates run from -4 to 4 and the board is
      // centred on the origin.
      p.position = {static_cast<float>(x - kSide / 2), static_cast<float>(y - kSide / 2)};
      level->FormationPrefab.tiles.push_back(p);
    }
  }
  assets->allLevels.push_back(std::move(level));
  assets->levels.initialLevels = {assets->allLevels[0].get()};
  return assets;
}

void BM_BoardIdleFrame(benchmark::State& state) {
  pourfall::RegisterTemplates();
  // Declared before the engine, so it is destroyed after it and the scenes can use the assets
  // until the end.
  std::unique_ptr<Assets> assets = BoardAssets();
  engine::EngineOptions options;
  options.seed = 20260101;
  engine::Engine e(options);
  pourfall::RegisterScenes(e, *assets);
  e.LoadSceneNow(pourfall::GameInitializer::kLevelScene);
  // Settling takes 600 / 60 = 10 s of game time and stays outside the timed loop.
  for (int i = 0; i < kSettleFrames; ++i) e.RunFrame(kStep);
  // Without this check a level that failed to start would be timed as a very fast idle frame.
  if (!pourfall::GameManager::Instance || pourfall::GameManager::Instance->Formation == nullptr) {
    state.SkipWithError("the level did not start");
    return;
  }
  for (auto _ : state) e.RunFrame(kStep);
  state.counters["objects"] = static_cast<double>(e.objectCount());
}

}  // namespace

BENCHMARK(BM_BoardIdleFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
