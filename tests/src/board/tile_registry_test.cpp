/*
 * Compares the tile and slot lists that TileFormation answers with against GetComponentsInChildren
 * walks of the same board. The fixture builds four slots with one tile each; a table of changes to
 * the hierarchy is then run on that one board, with a full comparison after each step. The steps
 * build on one another, so moving or dropping one changes what the later ones act on. A second
 * test covers the time between Destroy and the end of the frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "board/FormationSlot.h"
#include "board/NormalTile.h"
#include "board/SpecialTile.h"
#include "board/TileFormation.h"
#include "engine/testing/TestHost.h"

namespace pourfall {
namespace {

using engine::Object;
using engine::testing::TestHost;

// A second tile kind beside NormalTile, so TilesOfKind is tried on a type that exists only in this
// test.
class StillTile : public SpecialTile {
 public:
  void TakeDamage() override {}
};

// The views must answer exactly as a fresh walk of the board would, order
// included, after every kind of change to the board's hierarchy.
class TileRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    board = host.Create("formation");
    formation = board->AddComponent<TileFormation>();
    for (int i = 0; i < 4; ++i) {
      Object* slot = host.Create("slot" + std::to_string(i), board);
      slots.push_back(slot);
      slot->AddComponent<FormationSlot>();
      Object* tile = host.Create("tile" + std::to_string(i), slot);
      // Tiles 0 and 2 become normal and 1 and 3 still, which gives the 2 normal tiles expected at
      // the start.
      if (i % 2 == 0) {
        tile->AddComponent<NormalTile>();
      } else {
        tile->AddComponent<StillTile>();
      }
      tiles.push_back(tile);
    }
    host.Frames(1);
  }

  // The vectors hold pointers and are compared element by element, so a right set in the wrong
  // order fails too.
  void ExpectSameAsWalk(const std::string& after) {
    SCOPED_TRACE(after);
    EXPECT_EQ(formation->AllTiles(), board->GetComponentsInChildren<PlayerTile>());
    EXPECT_EQ(formation->NormalTiles(), board->GetComponentsInChildren<NormalTile>());
    EXPECT_EQ(formation->TilesOfKind<StillTile>(), board->GetComponentsInChildren<StillTile>());
    EXPECT_EQ(formation->Slots(), board->GetComponentsInChildren<FormationSlot>());
    for (FormationSlot* slot : board->GetComponentsInChildren<FormationSlot>(true)) {
      EXPECT_EQ(slot->AttachedTile(), slot->object().GetComponentInChildren<PlayerTile>(true)) << slot->object().name;
    }
  }

  TestHost host;
  Object* board = nullptr;
  TileFormation* formation = nullptr;
  std::vector<Object*> slots;
  std::vector<Object*> tiles;
};

TEST_F(TileRegistryTest, AnswersAsAFreshWalkAfterEveryChange) {
  ExpectSameAsWalk("start");
  ASSERT_EQ(formation->NormalTiles().size(), 2u);

  struct Step {
    std::string name;
    std::function<void()> change;
  };
  // The first step shows why order counts: tile 0 goes under slot 3, so the normal tiles change
  // from 0, 2 to 2, 0.
  const std::vector<Step> steps = {
      {"a tile moves to another slot (order changes)", [&] { tiles[0]->SetParent(slots[3]); }},
      {"a tile is taken off the board", [&] { tiles[2]->SetParent(nullptr); }},
      {"a slot is deactivated", [&] { slots[1]->SetActive(false); }},
      {"it is activated again", [&] { slots[1]->SetActive(true); }},
      {"a new bottle joins a slot", [&] { host.Create("new", slots[1])->AddComponent<NormalTile>(); }},
      {"a tile gains a second kind", [&] { tiles[1]->AddComponent<NormalTile>(); }},
      {"a component is removed at the end of the frame",
       [&] {
         // Only the added component goes; tile 1 keeps its StillTile. Destroy waits for the end of
         // the frame, so the frame must run before the comparison.
         host.engine().Destroy(tiles[1]->GetComponent<NormalTile>());
         host.Frames(1);
       }},
      {"a taken-off tile comes back", [&] { tiles[2]->SetParent(slots[0]); }},
      {"a bottle appears deep under a tile", [&] { host.Create("deep", tiles[3])->AddComponent<NormalTile>(); }},
      {"a slot goes and a new one is made",
       [&] {
         // Slot 2 is empty by now, as tile 2 was moved to slot 0. Later steps must not use
         // slots[2].
         host.engine().Destroy(slots[2]);
         host.Frames(1);
         Object* slot = host.Create("slot4", board);
         slot->AddComponent<FormationSlot>();
         host.Create("tile4", slot)->AddComponent<NormalTile>();
       }},
      {"the board itself is deactivated", [&] { board->SetActive(false); }},
      {"and activated", [&] { board->SetActive(true); }},
  };
  for (const Step& step : steps) {
    step.change();
    ExpectSameAsWalk(step.name);
  }
}

TEST_F(TileRegistryTest, ADestroyedTileStaysUntilTheFrameEnds) {
  auto* bottle = tiles[0]->GetComponent<NormalTile>();
  host.engine().Destroy(tiles[0]);
  // Read before the frame runs, while the destroyed tile must still be listed.
  std::vector<NormalTile*> still = formation->NormalTiles();
  EXPECT_NE(std::find(still.begin(), still.end(), bottle), still.end());
  host.Frames(1);
  ExpectSameAsWalk("after the frame");
  // Of the normal tiles 0 and 2, only 2 is left.
  EXPECT_EQ(formation->NormalTiles().size(), 1u);
}

}  // namespace
}  // namespace pourfall
