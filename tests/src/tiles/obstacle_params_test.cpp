#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "level/assets/Assets.h"
#include "level/assets/FormationReader.h"
#include "tiles/ObstacleTemplates.h"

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
  void SetUp() override { RegisterObstacleTemplates(); }
  void TearDown() override { engine::Templates::Clear(); }
};

TEST_P(ObstacleParamsTest, ValuesAreCheckedWithNamedErrors) {
  const ParamsCase c = GetParam();
  Json board = {{"grid", {"."}}, {"tiles", {{{"template", c.templateName}, {"x", 0}, {"y", 0}}}}};
  board["tiles"][0]["params"] = Json::parse(c.params);
  const bool tall = std::string(c.templateName) == "Wardrobe" || std::string(c.templateName) == "BigGlass";
  board["grid"] = tall ? Json{"..", ".."} : Json{"."};
  std::vector<std::string> errors;
  FileProblems problems("levels/013.json", errors);
  Assets assets;
  FormationSpec spec = ReadFormation(board, JsonPointer("/FormationPrefab"), problems, assets, true);
  if (*c.error == 0) {
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(spec.tiles.size(), 1u);
    return;
  }
  ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors.back());
  EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("/FormationPrefab/tiles/0/params/"), std::string::npos) << errors[0];
  EXPECT_TRUE(spec.tiles.empty());
}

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
