#include <gtest/gtest.h>

#include "../tiles/GoalTileFixture.h"
#include "board/PermanentHoles.h"

namespace pourfall {
namespace {

using PermanentHolesTest = testing::GoalTileFixture;

// A camera above the middle column of bottles, fixed in place or not; the
// fixture's board takes no refills, so every emptied slot stays empty.
TEST_F(PermanentHolesTest, CountsEmptySlotsBelowATileThatStaysInItsColumnOnly) {
  struct Case {
    bool fixed;
    size_t holes;  // after the bottle under the camera and one beside it are gone
  };
  for (const Case c : {Case{true, 1}, Case{false, 0}}) {
    SCOPED_TRACE(c.fixed ? "fixed camera" : "camera that falls");
    level().FormationPrefab.tiles.clear();
    Place("Camera", 0, 1);
    level().FormationPrefab.tiles.back().isStatic = c.fixed;
    Bottle(0, 0, red());
    Bottle(1, 0, green());
    Bottle(1, 1, blue());
    Bottle(-1, 0, blue());
    Start();
    EXPECT_EQ(CountPermanentHoles(board()), 0u);

    Clear(BottleAt(1, 0));  // the bottle above falls; its slot stays empty, open to the sky
    EXPECT_EQ(CountPermanentHoles(board()), 0u);
    Clear(BottleAt(0, 0));  // a fixed camera keeps its column from the bottles above; one that falls fills it
    EXPECT_EQ(board().EmptySlots().size(), 2u);
    EXPECT_EQ(CountPermanentHoles(board()), c.holes);
  }
}

}  // namespace
}  // namespace pourfall
