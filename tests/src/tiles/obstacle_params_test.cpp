/*
 * Checks obstacle tiles from two sides: the parameters a level file may give them, and the
 * templates that build them. The first suite reads a one-tile board through the formation reader
 * and looks at the collected error messages and the resulting spec. The second builds a real
 * object for each obstacle kind and compares it with the kind's table entry. Both need the
 * obstacle templates registered first, and both clear the shared template registry afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/testing/TestHost.h"
#include "level/assets/Assets.h"
#include "level/assets/FormationReader.h"
#include "level/assets/TileKind.h"
#include "tiles/MultiLevelTile.h"
#include "tiles/ObstacleParams.h"
#include "tiles/ObstacleTemplates.h"
#include "tiles/TileLevel.h"

namespace pourfall {
namespace {

struct ParamsCase {
  const char* name;
  const char* templateName;
  const char* params;  // JSON
  const char* error;   // part of the one message expected; empty: none
};

class ObstacleParamsTest : public ::testing::TestWithParam<ParamsCase> {
 protected:
  // The registry is shared by the whole process, so each case fills it for itself and empties it
  // again, leaving nothing for the next test to depend on.
  void SetUp() override { RegisterObstacleTemplates(); }
  void TearDown() override { engine::Templates::Clear(); }
};

TEST_P(ObstacleParamsTest, ValuesAreCheckedWithNamedErrors) {
  const ParamsCase c = GetParam();
  // The extra pair of braces makes "tiles" an array with one object, which is why the params are
  // added to element 0 below.
  Json board = {{"grid", {"."}}, {"tiles", {{{"template", c.templateName}, {"x", 0}, {"y", 0}}}}};
  board["tiles"][0]["params"] = Json::parse(c.params);
  // These two kinds get a board of 2 by 2 cells. On a single cell they could fail for lack of
  // room, and that error would mix with the parameter error under test.
  const bool tall = std::string(c.templateName) == "Wardrobe" || std::string(c.templateName) == "BigGlass";
  board["grid"] = tall ? Json{"..", ".."} : Json{"."};
  std::vector<std::string> errors;
  FileProblems problems("levels/013.json", errors);
  Assets assets;
  // Problems are gathered in the error list instead of being thrown, so the test can count them.
  FormationSpec spec = ReadFormation(board, JsonPointer("/FormationPrefab"), problems, assets, true);
  if (*c.error == 0) {
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(spec.tiles.size(), 1u);
    return;
  }
  // Exactly one message is wanted: a bad value must not set off follow-up errors that hide the
  // real cause.
  ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors.back());
  EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
  // The message must carry the JSON path down to the params of tile 0, so that a level author can
  // find the entry.
  EXPECT_NE(errors[0].find("/FormationPrefab/tiles/0/params/"), std::string::npos) << errors[0];
  // A tile with a bad parameter is left out of the spec altogether, not kept with a default value.
  EXPECT_TRUE(spec.tiles.empty());
}

// The cases cover range, type, unknown names and limits between fields. Health may not exceed
// layers: a box with 3 layers and health 2 passes, while a gift given health 2 with its 1 layer
// fails. Fields belong to a kind, so "layers" is unknown to a glass and "content" to a jar, though
// other kinds accept them.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ObstacleParamsTest,
    ::testing::Values(ParamsCase{"GlassCapacity", "Glass", R"({"capacity": 12})", ""},
                      ParamsCase{"GlassCapacityZero", "Glass", R"({"capacity": 0})", "capacity"},
                      ParamsCase{"GlassCapacityText", "BigGlass", R"({"capacity": "lots"})", "capacity"},
                      ParamsCase{"GlassLayers", "Glass", R"({"layers": 2})", "unknown field"},
                      ParamsCase{"BoxLayersAndHealth", "Box", R"({"layers": 3, "startingHealth": 2})", ""},
                      ParamsCase{"BoxTooManyLayers", "Box", R"({"layers": 4})", "layers"},
                      ParamsCase{"GiftHealthOverLayers", "Gift", R"({"startingHealth": 2})",
                                 "startingHealth 2 is more than the 1 layers"},
                      ParamsCase{"SafeHealthZero", "Safe", R"({"startingHealth": 0})", "startingHealth"},
                      ParamsCase{"WardrobeContent", "Wardrobe", R"({"content": "WardrobeHat"})", ""},
                      ParamsCase{"WardrobeUnknownContent", "Wardrobe", R"({"content": "Sock"})",
                                 "unknown wardrobe content \"Sock\""},
                      ParamsCase{"JarContent", "Jar", R"({"content": "WardrobeHat"})", "unknown field"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pourfall

namespace pourfall {
namespace {

// Level files name these templates; each must build the class and footprint
// its kind promises, and every template a kind names in turn must exist.
TEST(ObstacleTemplates, EachKindBuildsItsClassAtItsFootprint) {
  RegisterObstacleTemplates();
  engine::testing::TestHost host;
  for (const char* name : {"Glass", "BigGlass", "Box", "Brick", "Gift", "Jar", "Safe", "Wardrobe"}) {
    const TileKind* kind = FindTileKind(name);
    const engine::Template* t = engine::Templates::Find(name);
    ASSERT_TRUE(kind && t) << name;
    engine::Object* o = host.engine().Instantiate(*t);
    auto* tile = o->GetComponent<PlayerTile>();
    ASSERT_NE(tile, nullptr) << name;
    EXPECT_EQ(tile->KindId(), kind->id) << name;
    // The collider must cover the whole footprint in cells, so a kind 2 cells wide needs a
    // collider 2 units wide.
    EXPECT_EQ(tile->Collider2D->size(), engine::Vec2(static_cast<float>(kind->width), static_cast<float>(kind->height)))
        << name;
    // A tile larger than one cell has to be static whatever its flag says; only a 1 by 1 kind may
    // move, and only if its flag allows it.
    EXPECT_EQ(tile->IsStatic(), kind->isStatic || kind->width != 1 || kind->height != 1) << name;
    // Only some kinds have layers, so the cast picks them out and the rest skip these checks.
    if (auto* layered = dynamic_cast<MultiLevelTile*>(tile)) {
      ASSERT_GT(layered->layersLeft(), 0u) << name;
      // The things a layer spawns are named by template, and a wrong name would otherwise show
      // only when a player breaks that layer.
      for (const PrefabSpawnInfo& spawn : layered->currentLevel()->toSpawn) EXPECT_TRUE(spawn.Resolve()) << name;
    }
  }
  for (const char* content : kWardrobeContents) EXPECT_TRUE(engine::Templates::Find(content)) << content;
  engine::Templates::Clear();
}

}  // namespace
}  // namespace pourfall
