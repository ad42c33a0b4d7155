/*
 * Loads an asset folder whose multi-colour legend entry has been altered and compares the loader's
 * error list with the exact text expected. The fixture registers the templates and lays out the
 * board, Errors swaps in a list of colours and loads the result, and each parameterised case
 * supplies one list with its single message.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "../level/AssetFolder.h"
#include "level/assets/AssetLoader.h"
#include "tiles/GoalTileTemplates.h"

namespace pourfall {
namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

json Forced(const char* id) { return {{"random", false}, {"forcedData", id}}; }
json Random() { return {{"random", true}}; }

// The sound asset set (colours orange, blue, green; level 001 plays orange and
// one random colour) with two multi-colour tiles from one legend entry.
class MultiColorParamsTest : public ::testing::Test {
 protected:
  MultiColorParamsTest() {
    testing::RegisterTestKinds();
    testing::RegisterSoundTemplates();
    RegisterGoalTileTemplates();
    testing::FillWithSoundAssets(folder);
    Board()["grid"] = {"ommoooo", "ooooooo", "ooooooo"};
    Board()["legend"]["m"] = {{"template", "MultiColor"}};
  }
  // The template registry outlives the fixture, so it is emptied for the next test.
  ~MultiColorParamsTest() override { engine::Templates::Clear(); }

  // A reference into folder.json: edits made through it must come before folder.Write().
  json& Board() { return folder.json["levels/001.json"]["FormationPrefab"]; }
  // Replaces the whole params object, so nothing from an earlier call remains.
  std::vector<std::string> Errors(json colors) {
    Board()["legend"]["m"]["params"] = {{"colors", std::move(colors)}};
    return LoadAssets(folder.Write()).errors;
  }
  testing::AssetFolder folder;
};

// File, then JSON pointer. A case appends ": ..." for a fault of the list or a zero-based cube
// index, so a bad second cube reads ".../colors/1/forcedData: ...".
const std::string kAt = "assets/levels/001.json: /FormationPrefab/legend/m/params/colors";

TEST_F(MultiColorParamsTest, ColoursInPlayAndAsManyRandomOnesAsThePaletteHoldsLoad) {
  EXPECT_THAT(LoadAssets(folder.Write()).errors, IsEmpty()) << "no params: the template's two random cubes";
  // Four cubes is the upper limit, two random ones match the two colours in play, and a forced
  // colour may repeat.
  EXPECT_THAT(Errors({Forced("orange"), Random(), Forced("orange"), Random()}), IsEmpty());
}

struct Case {
  const char* name;
  json colors;
  std::string message;  // after the pointer to "colors"
};

class MultiColorParamsErrorTest : public MultiColorParamsTest, public ::testing::WithParamInterface<Case> {};

// One line per problem, however many cells the legend entry fills.
TEST_P(MultiColorParamsErrorTest, IsNamedOnceWhereItIsWritten) {
  // ElementsAre with one element also fails on a second error, as a report for each m cell would
  // give.
  EXPECT_THAT(Errors(GetParam().colors), ElementsAre(kAt + GetParam().message));
}

// FiveCubes also has more random cubes than the level has colours, yet only the cube count may be
// reported. Blue exists in the asset set but not in this level, while teal exists in neither,
// hence their different messages.
INSTANTIATE_TEST_SUITE_P(
    Problems, MultiColorParamsErrorTest,
    ::testing::Values(Case{"NotAList", json::object(), ": expected a list, got object"},
                      Case{"NoCube", json::array(), ": a multi-colour tile holds 1 to 4 cubes, got 0"},
                      Case{"FiveCubes",
                           {Random(), Random(), Random(), Random(), Random()},
                           ": a multi-colour tile holds 1 to 4 cubes, got 5"},
                      Case{"UnknownColour", {Forced("teal")}, "/0/forcedData: unknown colour \"teal\""},
                      Case{"ColourNotInPlay",
                           {Random(), Forced("blue")},
                           "/1/forcedData: colour \"blue\" is not in play: name it in RequiredColors"},
                      Case{"MoreRandomCubesThanColours",
                           {Random(), Random(), Random()},
                           ": 3 random cubes, but the level plays only 2 colours"},
                      Case{
                          "MisspeltKey", {{{"random", true}, {"forcedDta", "orange"}}}, "/0/forcedDta: unknown field"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pourfall
