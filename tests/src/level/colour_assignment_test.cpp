/*
 * Checks how a level picks its palette and which colours its bottles get, both at the start and
 * when gravity refills a column. Tests first edit the level data through Require and level(), then
 * call StartLevel, which builds a new engine around the shared assets. The chosen palette is read
 * back from that same level data. RefillColumn then empties one column and reports the colour that
 * falls in, which shows whether a column's queue or the palette supplied it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TestAssets.h"
#include "app/Scenes.h"
#include "board/FormationSlot.h"
#include "board/NormalTile.h"
#include "board/TileFormation.h"
#include "engine/testing/TestHost.h"
#include "level/GameManager.h"
#include "level/assets/Assets.h"
#include "level/assets/FormationReader.h"

namespace pourfall {
namespace {

using engine::testing::TestHost;

// A random entry carries no colour, so its ForcedData is null; the palette test relies on this.
DistinctColor Random() { return {true, nullptr}; }
DistinctColor Forced(const TileData* c) { return {false, c}; }

// A level on a row of five bottles at x = -2..2 (columns 1..5), with the tile
// set red, green, blue, yellow, purple.
class ColourTest : public ::testing::Test {
 protected:
  // Builds the level by hand, without reading files. The tiles are pushed from x = -2 upwards, so
  // tiles[0] is the leftmost bottle.
  void SetUp() override {
    RegisterTemplates();
    assets.config.TilesFallSpeed = 0.1f;
    assets.prefabs.NormalTilePrefab = "NormalTile";
    assets.prefabs.FormationSlotPrefab = "FormationSlot";
    for (const char* id : {"red", "green", "blue", "yellow", "purple"}) {
      fixtures::AddColor(assets, id);
    }
    auto level = std::make_unique<LevelData>();
    level->id = "001";
    level->Moves = 5;
    level->FormationPrefab.columns = 5;
    level->FormationPrefab.rows = 1;
    for (int x = -2; x <= 2; ++x) {
      level->FormationPrefab.tiles.push_back(fixtures::Bottle(static_cast<float>(x)));
    }
    // One queue per column, empty unless a test fills it; index 0 belongs to column 1.
    level->ForcedFromTop.resize(5);
    assets.allLevels.push_back(std::move(level));
    // allLevels owns the level and initialLevels just points at it, so the pointer is taken after
    // the move.
    assets.levels.initialLevels = {assets.allLevels[0].get()};
  }

  const TileData* C(const char* id) const { return assets.FindColor(id); }
  LevelData& level() { return *assets.allLevels[0]; }
  // Replaces the palette entries in the given order. Call it before StartLevel, since the palette
  // is drawn when the level starts.
  void Require(std::vector<DistinctColor> colors) {
    level().RequiredColors.clear();
    for (const DistinctColor& c : colors) level().RequiredColors.push_back({0, c});
  }
  // The colours drawn by the latest start, copied in palette order so that tests can index them
  // against the required entries.
  std::vector<const TileData*> Palette() const {
    const auto& set = assets.allLevels[0]->FinalDistinctDatas;
    return {set.begin(), set.end()};
  }
  bool InPalette(const TileData* c) const { return assets.allLevels[0]->FinalDistinctDatas.Contains(c); }

  // A fresh engine with its own seed for every start, so each one draws anew.
  GameManager& StartLevel(uint64_t seed = 1) {
    host.reset();  // one engine at a time
    host = std::make_unique<TestHost>(engine::EngineOptions{seed});
    // The scene hands the manager the fixture's own assets, which is why edits made through
    // level() take effect at the next start.
    host->engine().RegisterScene("ColourTestLevel", [this](engine::Engine& e) {
      auto* m = e.CreateObject("GameManager")->AddComponent<GameManager>();
      m->UseAssets(assets);
    });
    host->engine().LoadSceneNow("ColourTestLevel");
    host->Frames(1);
    return *GameManager::Instance;
  }

  // Pours away the bottle of column `column` (1-based) and lets gravity refill
  // it: the new bottle's colour.
  const TileData* RefillColumn(int column) {
    TileFormation& f = *GameManager::Instance->Formation;
    // The x comes from the level's own column table, so the helper also works when the board is
    // not centred on -2..2. Slots are then matched within 0.01.
    const float x = GameManager::Instance->columnInfos.at(static_cast<size_t>(column - 1)).ColumnXPos;
    for (FormationSlot* s : f.Slots()) {
      if (std::fabs(s->transform().position().x - x) > 0.01f) continue;
      PlayerTile* t = s->AttachedTile();
      // The slot lets go of the tile before the object is destroyed, so it counts as empty when
      // the tiles are brought down.
      s->DetachTile();
      host->engine().Destroy(&t->object());
    }
    const TileData* colour = nullptr;
    // Subscribed before the tiles fall, so the refill is not missed. With a single row, one
    // emptied column needs one new bottle, and the result stays null if none arrives.
    auto sub = TileFormation::OnTileRefilledFromTop.Subscribe([&](NormalTile* t) { colour = t->Data; });
    f.BringDownTiles();
    host->Frames(1);
    return colour;
  }

  // Declared before host, so it is destroyed after the engine that uses it.
  Assets assets;
  std::unique_ptr<TestHost> host;
};

TEST_F(ColourTest, ForcedColoursComeFirstInTheirPlaceAndRandomOnesNeverRepeat) {
  struct Case {
    const char* name;
    std::vector<DistinctColor> required;
  };
  // The last case uses up the pool: five colours less the forced blue and red leave exactly three
  // for the three random entries.
  const Case cases[] = {
      {"forced green first", {Forced(C("green")), Random(), Random()}},
      // Red is taken out of the pool before any random pick, though it comes later.
      {"random then forced red", {Random(), Forced(C("red"))}},
      {"forced between randoms", {Random(), Forced(C("blue")), Random(), Forced(C("red")), Random()}},
  };
  for (const Case& c : cases) {
    Require(c.required);
    for (uint64_t seed = 1; seed <= 40; ++seed) {
      StartLevel(seed);
      std::vector<const TileData*> palette = Palette();
      // The same level data is started again for each seed, so this also shows that a new start
      // replaces the old palette instead of adding to it.
      ASSERT_EQ(palette.size(), c.required.size()) << c.name << ", seed " << seed;
      for (size_t i = 0; i < palette.size(); ++i) {
        const DistinctColor& entry = c.required[i];
        if (!entry.IsRandomData) {
          EXPECT_EQ(palette[i], entry.ForcedData) << c.name << ": entry " << i << " keeps its place";
          continue;
        }
        const auto& pool = assets.tileSet.Tiles;
        EXPECT_NE(std::find(pool.begin(), pool.end(), palette[i]), pool.end());
        for (const DistinctColor& other : c.required) {
          // For a random entry ForcedData is null, so comparing against it also checks that the
          // pick is a real colour.
          EXPECT_NE(palette[i], other.ForcedData)
              << c.name << ", seed " << seed << ": a random pick took a forced colour";
        }
      }
    }
  }
}

TEST_F(ColourTest, RandomPicksCoverThePoolOverSeeds) {
  Require({Forced(C("green")), Random()});
  std::vector<const TileData*> seen;
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    StartLevel(seed);
    // Entry 0 is the forced green, so entry 1 is the random pick.
    const TileData* pick = Palette().at(1);
    if (std::find(seen.begin(), seen.end(), pick) == seen.end()) seen.push_back(pick);
  }
  // Five colours less the forced green leave four. The seeds are fixed, so the outcome is the same
  // on every run.
  EXPECT_EQ(seen.size(), 4u) << "red, blue, yellow and purple all come up; green never";
}

TEST_F(ColourTest, TemplateBottlesTakeTheirForcedColourEvenOutsideThePalette) {
  // Both entries are forced, so the palette is exactly green and yellow and purple can come only
  // from the template.
  Require({Forced(C("green")), Forced(C("yellow"))});
  level().FormationPrefab.tiles[0].forcedColor = C("purple");
  GameManager& m = StartLevel();
  std::vector<NormalTile*> bottles = m.Formation->NormalTiles();
  ASSERT_EQ(bottles.size(), 5u);
  for (NormalTile* b : bottles) {
    if (b->transform().position().x == -2) {
      EXPECT_EQ(b->Data, C("purple"));
    } else {
      EXPECT_TRUE(InPalette(b->Data)) << "unforced bottles take palette colours";
    }
  }
}

TEST_F(ColourTest, ColumnQueueColoursItsRefillsThenRandomOnes) {
  // A palette without red or blue, so queued colours stand out.
  Require({Forced(C("green")), Forced(C("yellow"))});
  // Index 2 is column 3. The random entry in the middle takes up a turn in the queue, so blue
  // comes on the third refill and not the second.
  level().ForcedFromTop[2].ForcedColors = {Forced(C("red")), Random(), Forced(C("blue"))};
  StartLevel();

  EXPECT_TRUE(InPalette(RefillColumn(1))) << "columns without a queue refill at random meanwhile";
  EXPECT_EQ(RefillColumn(3), C("red"));
  EXPECT_TRUE(InPalette(RefillColumn(3)));
  EXPECT_EQ(RefillColumn(3), C("blue"));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(InPalette(RefillColumn(3))) << "queue used up";
  // Column 3 was refilled six times, but the count stops at the queue's length of three.
  EXPECT_EQ(GameManager::Instance->columnInfos[2].RefilledSoFar, 3u);
}

TEST_F(ColourTest, AllQueuesUsedUpMeansRandomRefillsEverywhere) {
  Require({Forced(C("green")), Forced(C("yellow"))});
  level().ForcedFromTop[0].ForcedColors = {Forced(C("red"))};
  level().ForcedFromTop[4].ForcedColors = {Forced(C("blue"))};
  StartLevel();
  // Column 5 is refilled before column 1, so each queue has to keep its own place whatever the
  // order.
  EXPECT_EQ(RefillColumn(5), C("blue"));
  EXPECT_EQ(RefillColumn(1), C("red"));
  for (int column = 1; column <= 5; ++column) EXPECT_TRUE(InPalette(RefillColumn(column))) << "column " << column;
}

TEST_F(ColourTest, QueuesReachTheirColumnsOnABoardWithAnEmptyEdgeColumn) {
  // Six grid columns with the rightmost left empty: the tiles span five.
  const Json grid = {{"grid", {"ooooo."}}, {"legend", {{"o", {{"template", "NormalTile"}}}}}};
  std::vector<std::string> problems;
  FileProblems sink("levels/001.json", problems);
  level().FormationPrefab = ReadFormation(grid, JsonPointer(), sink, assets, false);
  ASSERT_TRUE(problems.empty()) << problems.front();
  // Five and not six: the empty edge column is not counted, so queue indices 0 to 4 line up with
  // the five columns that hold tiles.
  ASSERT_EQ(level().GetColumnCount(), 5);
  Require({Forced(C("green")), Forced(C("yellow"))});
  level().ForcedFromTop[0].ForcedColors = {Forced(C("red"))};
  level().ForcedFromTop[4].ForcedColors = {Forced(C("blue"))};
  StartLevel();
  EXPECT_EQ(RefillColumn(1), C("red"));
  EXPECT_EQ(RefillColumn(5), C("blue"));
}

TEST_F(ColourTest, TileSetTooSmallForTheRandomEntriesLeavesThemOutWithAWarning) {
  // Two colours for three random entries: the first takes one, the third entry takes the other,
  // and the last finds none. The forced blue is not in the tile set and still joins.
  assets.tileSet.Tiles = {C("red"), C("green")};
  Require({Random(), Forced(C("blue")), Random(), Random()});
  GameManager& m = StartLevel();
  std::vector<const TileData*> palette = Palette();
  ASSERT_EQ(palette.size(), 3u) << "two random picks and the forced blue; the third random entry adds nothing";
  EXPECT_EQ(palette[1], C("blue"));
  EXPECT_TRUE(host->log().Contains(engine::LogLevel::Warning, "no colour left"));
  for (NormalTile* b : m.Formation->NormalTiles()) EXPECT_TRUE(InPalette(b->Data));
}

}  // namespace
}  // namespace pourfall
