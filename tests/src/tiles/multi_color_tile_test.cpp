/*
 * Checks a goal tile that holds several coloured cubes and loses one when a bottle of the same
 * colour is collected in a neighbouring cell. Each test places the tile from JSON colour entries,
 * then collects bottles, hits the tile directly or reloads the scene, and compares its list of
 * colours with its list of cubes. The collection event, goal counter, goal icon, currency and
 * haptics are read alongside. Placement must come before the scene starts, because the tile makes
 * its cubes from those entries as the level comes up.
 */
#include <gtest/gtest.h>

#include <set>

#include "GoalTileFixture.h"
#include "effects/SymbolMesh.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "tiles/MultiColorTile.h"
#include "tiles/MultiColorTileCube.h"

namespace pourfall {
namespace {

using nlohmann::json;

class MultiColorTileTest : public testing::GoalTileFixture {
 protected:
  // An entry with a fixed colour, where the id names the palette colour the cube must have.
  static json Forced(const char* id) { return {{"random", false}, {"forcedData", id}}; }
  static json Random() { return {{"random", true}}; }
  // A tile at the centre with these colour entries, and one bottle away from it.
  MultiColorTile& StartWith(json colors) {
    // The entries go in as the tile's params, so they pass through the same level data a real
    // level uses.
    Place("MultiColor", 0, 0, nullptr, {{"colors", std::move(colors)}});
    // At (3, 3) the bottle is no neighbour of the centre, so it cannot take a cube by accident.
    Bottle(3, 3, green());
    Start();
    return *First<MultiColorTile>();
  }
  // A bottle of that colour made at (x, y) on the live board and collected at once.
  void Collect(float x, float y, const TileData* color) {
    // The bottle is built from its template under the live board object, since the board has
    // already been set up and placement data would no longer be read.
    const engine::Template* t = engine::Templates::Find("NormalTile");
    engine::Object* o = host.engine().Instantiate(*t, {x, y, 0}, 0, &board().object());
    auto* b = o->GetComponent<NormalTile>();
    // The colour must be set before the damage, because the tile decides by colour whether a cube
    // goes.
    b->InitializeData(color, GameManager::Instance);
    b->TakeDamage();
  }
  int collected = 0;
  // Declared after the counter it increments, and kept as a member so that the subscription lasts
  // as long as the test.
  engine::Subscription counting = MultiColorTile::OnCollected.Subscribe([this](MultiColorTile*) { ++collected; });
};

TEST_F(MultiColorTileTest, RedRedNeedsTwoRedBottlesAndOnlyThenIsCollected) {
  MultiColorTile& tile = StartWith({Forced("red"), Forced("red")});
  ASSERT_EQ(tile.remainingCubes().size(), 2u);
  EXPECT_EQ(Counter<MultiColorTile>()->RemainingCount, 1u);

  // The first red takes just one of the two equal entries: a match removes a single cube, not all
  // cubes of that colour.
  Collect(-1, 0, red());
  EXPECT_EQ(tile.remainingColors(), std::vector<const TileData*>{red()});
  EXPECT_EQ(tile.remainingCubes().size(), 1u);
  EXPECT_EQ(collected, 0);

  // The second red comes from the other side and empties the tile, which is the moment the event
  // fires and the goal drops from 1 to 0.
  Collect(1, 0, red());
  EXPECT_TRUE(tile.remainingColors().empty());
  EXPECT_EQ(collected, 1);
  EXPECT_EQ(Counter<MultiColorTile>()->RemainingCount, 0u);
  EXPECT_EQ(Earned(), 2u) << "the two bottles pay; the tile pays nothing";
  const auto& played = host.engine().Service<engine::Haptics>().silent()->played();
  EXPECT_EQ(played, std::vector<engine::HapticPattern>(2, engine::HapticPattern::LightImpact))
      << "the two bottles' pops; a multi-colour tile has no vibration of its own";
}

TEST_F(MultiColorTileTest, TheGoalIconShowsTheTilesOwnCubesWithTheirSymbols) {
  MultiColorTile& tile = StartWith({Forced("green"), Forced("red")});
  const UIGoal* goal = Counter<MultiColorTile>();
  ASSERT_NE(goal, nullptr);
  // The order matters here: the icon lists the colours as the level entries do, green first.
  EXPECT_EQ(goal->IconColors, (std::vector<const TileData*>{green(), red()}));
  std::vector<engine::Object*> shown;
  for (engine::MeshFilter* f : goal->objectPoint->GetComponentsInChildren<engine::MeshFilter>()) {
    // The icon has other meshes too, so only the symbol objects are picked out, by their name.
    if (f->object().name == "Dot") shown.push_back(&f->object());
  }
  ASSERT_EQ(shown.size(), 2u) << "the two points beyond the tile's cubes stay empty";
  for (size_t i = 0; i < 2; ++i) {
    const TileData* c = tile.remainingColors()[i];
    EXPECT_EQ(shown[i]->GetComponent<engine::MeshFilter>()->mesh, SymbolMesh(c->Symbol)) << i;
    // The symbol hangs under its cube's face, so the liquid colour is looked for on the parent's
    // renderer and not on the symbol itself.
    const auto* face = shown[i]->parent()->GetComponent<engine::MeshRenderer>()->drawnMaterial();
    EXPECT_EQ(face->GetColor(engine::Material::IdOf("_Color")), c->LiquidColor) << i;
  }
}

// Bottles collected beside, or not quite beside, a tile with red and green cubes.
struct Case {
  const char* name;
  std::vector<std::pair<engine::Vec2, int>> bottles;  // cell, colour (0 red, 1 green, 2 blue)
  size_t redLeft, greenLeft;
};

class MultiColorCaseTest : public MultiColorTileTest, public ::testing::WithParamInterface<Case> {};

TEST_P(MultiColorCaseTest, EachMatchingNeighbourTakesOneCubeOfItsColour) {
  MultiColorTile& tile = StartWith({Forced("red"), Forced("green")});
  const TileData* colours[] = {red(), green(), blue()};
  // Bottles are collected one after another, so a later one meets the tile as the earlier ones
  // left it.
  for (auto [at, c] : GetParam().bottles) Collect(at.x, at.y, colours[c]);
  const auto& left = tile.remainingColors();
  EXPECT_EQ(static_cast<size_t>(std::count(left.begin(), left.end(), red())), GetParam().redLeft);
  EXPECT_EQ(static_cast<size_t>(std::count(left.begin(), left.end(), green())), GetParam().greenLeft);
  // Cubes and colours are two lists that must shrink together; a cube left without its colour
  // would show a goal that no bottle can meet.
  EXPECT_EQ(tile.remainingCubes().size(), left.size());
  for (const MultiColorTileCube* cube : tile.remainingCubes()) {
    EXPECT_NE(std::find(left.begin(), left.end(), cube->Data), left.end());
  }
}

// Only cells that share a side count: (1, 1) is diagonal and (0, 2) is two cells off, so both
// leave one red and one green. In the second-red case the bottle at (-1, 0) takes the red cube,
// and the one at (1, 0) then finds only green, which gives 0 red and 1 green.
INSTANTIATE_TEST_SUITE_P(Bottles, MultiColorCaseTest,
                         ::testing::Values(Case{"BlueBesideChangesNothing", {{{1, 0}, 2}}, 1, 1},
                                           Case{"RedDiagonalChangesNothing", {{{1, 1}, 0}}, 1, 1},
                                           Case{"RedTwoCellsAwayChangesNothing", {{{0, 2}, 0}}, 1, 1},
                                           Case{"RedBelowTakesTheRedCube", {{{0, -1}, 0}}, 0, 1},
                                           Case{"ASecondRedFindsNoRedLeft", {{{-1, 0}, 0}, {{1, 0}, 0}}, 0, 1},
                                           Case{"RedAndGreenEmptyIt", {{{-1, 0}, 0}, {{0, 1}, 1}}, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Its effect removes the emptied tile, which leaves its slot at once: the
// move's gravity pass lets the bottle above fall into its cell.
TEST_F(MultiColorTileTest, AnEmptiedTileLeavesItsCellToTheMovesGravityPass) {
  // Placed by hand rather than through the helper, because this test needs a bottle directly above
  // the tile.
  Place("MultiColor", 0, 0, nullptr, {{"colors", {Forced("red")}}});
  Bottle(0, 1, green());
  Start();
  MultiColorTile* tile = First<MultiColorTile>();
  NormalTile* above = BottleAt(0, 1);
  Collect(1, 0, red());
  // Checked with no frame run in between, so the tile must give up its slot within the collecting
  // call and not when its effect ends.
  EXPECT_FALSE(OnBoard(tile));
  // No tap started a move here, so the gravity pass is called directly; the half second after it
  // gives the bottle time to fall one cell.
  board().BringDownTiles();
  host.Seconds(0.5);
  EXPECT_EQ(above->transform().position().xy(), (engine::Vec2{0, 0}));
}

TEST_F(MultiColorTileTest, BombHitsLeaveTheCubes) {
  MultiColorTile& tile = StartWith({Forced("red"), Forced("green")});
  // Three hits are more than the two cubes, so if a hit took even one cube the tile would be empty
  // by now.
  for (int i = 0; i < 3; ++i) tile.TakeDamage();
  host.Frames(1);
  EXPECT_EQ(tile.remainingCubes().size(), 2u);
  EXPECT_TRUE(OnBoard(&tile));
}

// Palette red, green, blue and entries (random, random, forced green): the
// random two never repeat each other, either may be green, and the third is green.
TEST_F(MultiColorTileTest, RandomEntriesDrawFromThePaletteWithoutRepetition) {
  Place("MultiColor", 0, 0, nullptr, {{"colors", {Random(), Random(), Forced("green")}}});
  Bottle(3, 3, green());
  // The scene is loaded once per seed below, so the level is validated once here and the usual
  // start helper is left out.
  level().ValidateEverything();
  bool randomGreen = false;
  std::set<std::pair<const TileData*, const TileData*>> pairs;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    // The seed must be set before the load, since the random colours are drawn while the scene
    // comes up.
    host.engine().random().Seed(seed);
    host.engine().LoadSceneNow("TestLevel");
    host.Frames(1);
    const auto& c = First<MultiColorTile>()->remainingColors();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_NE(c[0], c[1]) << "seed " << seed;
    EXPECT_EQ(c[2], green());
    randomGreen = randomGreen || c[0] == green() || c[1] == green();
    pairs.insert({c[0], c[1]});
  }
  EXPECT_TRUE(randomGreen);
  // Three palette colours give 3 x 2 = 6 ordered pairs without repetition. Fewer would mean that
  // some colour or order cannot be drawn, for instance if the forced green were taken out of the
  // pool first.
  EXPECT_EQ(pairs.size(), 6u) << "every ordered pair of two palette colours comes up";
}

// More random entries than palette colours: the pool runs dry and the tile
// makes the cubes it can rather than drawing from nothing.
TEST_F(MultiColorTileTest, ADryPoolMakesNoMoreCubesThanThePaletteHolds) {
  MultiColorTile& tile = StartWith({Random(), Random(), Random(), Random()});
  // A set drops duplicates, so a size of 3 for both the list and the set shows that each palette
  // colour was used exactly once.
  std::set<const TileData*> distinct(tile.remainingColors().begin(), tile.remainingColors().end());
  EXPECT_EQ(tile.remainingColors().size(), 3u);
  EXPECT_EQ(distinct.size(), 3u);
}

}  // namespace
}  // namespace pourfall
