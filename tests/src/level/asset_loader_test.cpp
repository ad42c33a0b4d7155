/*
 * Writes a folder of sound assets to disk, breaks or extends it, and checks what the loader makes
 * of it; two more tests read the shipped assets. A test edits the JSON values of an AssetFolder,
 * or sets a file's raw text where a value cannot hold the fault, then calls Write and hands the
 * path to LoadAssets or CheckAssets. Edits made after a Write need another Write. Tile kinds and
 * templates are registered before the load, because names in the files are looked up among them.
 * Many tests compare the errors whole and in order, so a change of wording or of the order of
 * checks shows here.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AssetFolder.h"
#include "app/Scenes.h"
#include "engine/core/Template.h"
#include "engine/testing/TestHost.h"
#include "level/assets/AssetLoader.h"
#include "level/assets/GoalKinds.h"

namespace pourfall {
namespace {

using nlohmann::json;
const std::string kLevelFile = "assets/levels/001.json";
using ::testing::AllOf;
using testing::AssetFolder;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;
using testing::RegisterSoundTemplates;
using testing::RegisterTestKinds;
using ::testing::StartsWith;

// Found from this source file's own path: four parents up from
// tests/src/level/asset_loader_test.cpp is the folder that holds tests, and assets lies beside it.
// The source tree must therefore be present where the tests run, and moving this file to another
// depth means changing the number of steps.
std::filesystem::path ShippedAssets() {
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "assets";
}

// The file as written, with `from` replaced once by `to`, for faults JSON
// values cannot express (repeated keys, numbers beyond a double).
void Rewrite(AssetFolder& f, const std::string& file, const std::string& from, const std::string& to) {
  // The search runs over the dumped text, so `from` must be spelled as dump(2) writes it, with a
  // blank after each colon. Text put in f.text is what reaches the disk, in place of the JSON
  // value of the same file.
  std::string text = f.json[file].dump(2);
  auto at = text.find(from);
  // Without the throw, a changed sound folder would leave the file unbroken and the test would
  // fail far from the cause, or not at all.
  if (at == std::string::npos) throw std::logic_error(from + " not in " + file);
  f.text[file] = text.replace(at, from.size(), to);
}

// A reference into the folder, so an edit made through it is part of the next Write.
json& Level(AssetFolder& f) { return f.json["levels/001.json"]; }
json& Board(AssetFolder& f) { return Level(f)["FormationPrefab"]; }

TEST(ShippedAssetsTest, LoadWithoutErrorsAndGiveAPlayableLevel) {
  engine::testing::TestHost host;
  RegisterTemplates();
  LoadResult result = LoadAssets(ShippedAssets());
  EXPECT_THAT(result.errors, IsEmpty());
  // Lower bounds and not exact counts, so tiles and levels can be added to the shipped assets
  // without touching this test.
  EXPECT_GE(result.assets.tileSet.Tiles.size(), 5u);
  EXPECT_GE(result.assets.levels.TotalLevelsCount(), 2);
  EXPECT_GT(result.assets.config.TilesFallSpeed, 0);
  LevelData* level = result.assets.levels.GetLevelInfo();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->LevelAsInt, 1);
  EXPECT_GT(level->GetColumnCount(), 0);
  // CheckAssets must report just what LoadAssets reports for the same folder; other tests here use
  // whichever of the two is handier and rely on that.
  EXPECT_EQ(CheckAssets(ShippedAssets()), result.errors);
}

TEST(ShippedAssetsTest, TheReadmeDocumentsEveryConfigKey) {
  std::ifstream in(ShippedAssets() / "README.md");
  std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A README that cannot be opened reads as an empty string, and this stops the test before each
  // key is reported as undocumented.
  ASSERT_FALSE(readme.empty());
  for (const ConfigData::Field& field : ConfigData::Fields()) {
    // The backquotes make this a match of the whole name: a longer key that merely contains this
    // one does not count as its documentation.
    EXPECT_NE(readme.find("`" + std::string(field.key) + "`"), std::string::npos) << field.key;
  }
}

// Gives each test its own folder of sound assets to edit. The template registry is shared by the
// whole process, so it is cleared when the test ends and filled again for the next; a test may
// clear or refill it halfway without harm to others. Tile kinds are not cleared here, so kinds
// registered by one test can still be there in the next.
class AssetLoaderTest : public ::testing::Test {
 protected:
  AssetLoaderTest() {
    RegisterTestKinds();
    RegisterSoundTemplates();
    FillWithSoundAssets(folder_);
  }
  ~AssetLoaderTest() override { engine::Templates::Clear(); }
  AssetFolder folder_;
};

// A value for each config key, in its range and unlike any other key's, so a
// key read into the wrong field shows.
json SampleValue(const ConfigData::Field& field, size_t index) {
  // The field holds a pointer to a member of one of several types, and visit calls the lambda with
  // the one it holds. The member's type then decides what kind of value is made, so a new field
  // needs no change here as long as its type fits one of the three branches.
  return std::visit(
      [&](auto member) -> json {
        using T = std::remove_reference_t<decltype(ConfigData{}.*member)>;
        // Tested first because bool is no floating type: it would otherwise reach the last branch
        // and get a number, which the loader refuses for a flag.
        if constexpr (std::is_same_v<T, bool>) {
          return index % 2 == 0;
        } else if constexpr (std::is_floating_point_v<T>) {
          double v = static_cast<double>(index) + 1.5;
          // Index 2 gives 3.5 where the range allows it, but with a maximum of 1 it gives 1 / 4 =
          // 0.25. The loaded float is later compared exactly with this double, so the quotient
          // must be one a float holds exactly: 0.25 is, 1 / 5 is not. Moving a field with a small
          // maximum to another index can therefore break the comparison.
          return v <= field.range.max ? v : field.range.max / (static_cast<double>(index) + 2);
        } else {
          // Whole fields count up from 11, so index 3 gives 14. The floats end in .5 or are
          // fractions of their maximum, which keeps the two series apart.
          return index + 11;
        }
      },
      field.member);
}

TEST_F(AssetLoaderTest, MapsEveryConfigKeyToItsField) {
  const auto& fields = ConfigData::Fields();
  // Starts from an empty object, so each value in the file comes from the table of fields and none
  // from the sound config.
  folder_.json["config.json"] = json::object();
  for (size_t i = 0; i < fields.size(); ++i) {
    folder_.json["config.json"][std::string(fields[i].key)] = SampleValue(fields[i], i);
  }
  LoadResult result = LoadAssets(folder_.Write());
  ASSERT_THAT(result.errors, IsEmpty());
  for (size_t i = 0; i < fields.size(); ++i) {
    // The index has to give the same sample as when the file was written. Both sides are turned
    // into JSON values, which lets one comparison serve flags, floats and whole numbers.
    std::visit(
        [&](auto member) { EXPECT_EQ(json(result.assets.config.*member), SampleValue(fields[i], i)) << fields[i].key; },
        fields[i].member);
  }
}

TEST_F(AssetLoaderTest, EveryConfigKeyRefusesAValueBelowItsRangeOrOfAnotherType) {
  const auto& fields = ConfigData::Fields();
  for (const ConfigData::Field& field : fields) {
    const std::string key(field.key);
    const bool isFlag = std::holds_alternative<bool ConfigData::*>(field.member);
    // Whatever is neither a flag nor a float is taken for a whole number, whichever integer type
    // the member has.
    const bool isWhole = !isFlag && !std::holds_alternative<float ConfigData::*>(field.member);
    // A string is wrong for each kind of field, even when its text is a number, so this value is
    // tried on all of them.
    std::vector<json> wrong = {"1"};
    // The nearest bad value depends on whether the minimum itself is allowed. ConsideredFull must
    // be greater than 0, so 0 is already refused; DelayAfterWin may be 0, so the value tried is 0
    // - 1 = -1. Flags have no range to fall below.
    if (!isFlag) wrong.push_back(field.range.minOpen ? field.range.min : field.range.min - 1);
    if (isWhole) wrong.push_back(2.5);
    for (const json& value : wrong) {
      // A new folder for each value, so that one fault is present at a time and the list of errors
      // can be required to hold just that one.
      AssetFolder folder;
      FillWithSoundAssets(folder);
      folder.json["config.json"][key] = value;
      EXPECT_THAT(CheckAssets(folder.Write()), ElementsAre(StartsWith("assets/config.json: /" + key + ": ")))
          << key << " = " << value.dump();
    }
  }
}

// A board with one tile of each kind whose goal counts hits, so those goals can be met.
void PlaceHitGoalTiles(AssetFolder& f) {
  // Seven cells, like the other rows of the sound board, since a row of another length would be an
  // error of its own. The update below adds three letters and keeps the entries already there, so
  // o still names its tile.
  Board(f)["grid"][0] = "CBToooo";
  Board(f)["legend"].update(
      {{"C", {{"template", "TestCamera"}}}, {"B", {{"template", "TestBirdhouse"}}}, {"T", {{"template", "TestTank"}}}});
}

TEST_F(AssetLoaderTest, ReadsEveryGoalKeyIntoItsMember) {
  PlaceHitGoalTiles(folder_);
  // Each goal gets a different amount, starting at 1, so two keys read into each other's members
  // would show. The board needs the hit goal tiles first, or these amounts would be refused.
  for (size_t i = 0; i < kGoalKinds.size(); ++i) Level(folder_)[std::string(kGoalKinds[i].key)] = i + 1;
  LoadResult result = LoadAssets(folder_.Write());
  ASSERT_THAT(result.errors, IsEmpty());
  const LevelData& level = *result.assets.FindLevel("001");
  for (size_t i = 0; i < kGoalKinds.size(); ++i) {
    // The member access binds before .*, so this takes the member pointer out of the table entry
    // and then applies it to the level.
    EXPECT_EQ(level.*kGoalKinds[i].amount, static_cast<int>(i + 1)) << kGoalKinds[i].key;
  }
}

// Asks for 2 of each authored goal on a board without their tiles, then takes the camera goal back
// to 0. That leaves two errors, and with the same amounts both go away once the tiles are placed
// and the folder is written again.
TEST_F(AssetLoaderTest, AHitGoalWithoutItsTileOnTheBoardIsAnError) {
  for (const GoalKind& goal : kGoalKinds) {
    if (goal.source == GoalAmount::Authored) Level(folder_)[std::string(goal.key)] = 2;
  }
  Level(folder_)["RequiredCameraPhotos"] = 0;  // asks for nothing: fine without a camera
  // The tile's name is whichever kind of that class was registered first (the
  // game's own, when another test registered them).
  EXPECT_THAT(CheckAssets(folder_.Write()),
              ElementsAre(StartsWith(kLevelFile + ": /RequiredBirdhouseBirds: asks for 2 but the board has no "),
                          StartsWith(kLevelFile + ": /RequiredHeliumTanks: asks for 2 but the board has no ")));
  PlaceHitGoalTiles(folder_);
  EXPECT_THAT(CheckAssets(folder_.Write()), IsEmpty());
}

TEST_F(AssetLoaderTest, UnwrittenConfigKeysKeepTheirDefaults) {
  LoadResult result = LoadAssets(folder_.Write());  // the config sets only TilesFallSpeed
  ASSERT_THAT(result.errors, IsEmpty());
  const ConfigData& c = result.assets.config;
  ConfigData defaults;
  // The built-in default is 0 while the file says 0.2, so the next check shows that the file was
  // read at all. This key is also one the config must write: leaving it out is an error and not a
  // way to get the default.
  EXPECT_FLOAT_EQ(defaults.TilesFallSpeed, 0);
  EXPECT_FLOAT_EQ(c.TilesFallSpeed, 0.2f);
  EXPECT_FLOAT_EQ(c.LiquidTravelDuration, 1);
  EXPECT_FLOAT_EQ(c.DelayAfterCollection, 0.5f);
  EXPECT_FLOAT_EQ(c.ConsideredFull, 0.96f);
  EXPECT_FLOAT_EQ(c.LiquidFillSpeed, 15);
  EXPECT_FLOAT_EQ(c.DelayAfterWin, 1);
  EXPECT_FLOAT_EQ(c.DelayAfterLose, 0.5f);
  EXPECT_FLOAT_EQ(c.TilesBetweenFallsDelay, 0.015f);
  EXPECT_FLOAT_EQ(c.BombsMergeDuration, 0.1f);
  EXPECT_EQ(c.CurrencyForNormalTile, 1u);
  EXPECT_EQ(c.CurrencyForLevelTile, 1u);
  EXPECT_EQ(c.CurrencyForInfinityTile, 1u);
  EXPECT_EQ(c.CurrencyForBringToBottomTile, 1u);
  EXPECT_EQ(c.BuyExtraMovesPrice, 150u);
  EXPECT_EQ(c.BuyExtraMovesAmount, 5u);
  EXPECT_EQ(c.ChangeBackgroundEvery, 3u);
  EXPECT_FALSE(c.RefillDisabled);
  EXPECT_FALSE(c.DisableLiquidSpread);
}

TEST_F(AssetLoaderTest, ResolvesIdsToTheSameAssets) {
  // The second entry is an empty object, which leaves all to the defaults and so asks for a random
  // colour; the first names green.
  Level(folder_)["ForcedFromTop"] = {
      {{"ForcedColors", {{{"random", false}, {"forcedData", "green"}}, json::object()}}}};
  LoadResult result = LoadAssets(folder_.Write());
  ASSERT_THAT(result.errors, IsEmpty());
  const Assets& a = result.assets;
  const TileData* orange = a.FindColor("orange");
  const TileData* blue = a.FindColor("blue");
  const TileData* green = a.FindColor("green");
  ASSERT_NE(orange, nullptr);
  EXPECT_EQ(orange->LiquidColor, engine::Color::FromHex(0xE69F00));
  EXPECT_EQ(orange->GlassTint, engine::Color::FromHex(0xFFFFFF, 128 / 255.0f));
  EXPECT_EQ(blue->Symbol, TileSymbol::Star);
  EXPECT_EQ(orange->TrailPrefab, "TestTrail");
  EXPECT_EQ(orange->DestroyedParticlesPrefab, "");
  // Compares addresses, not contents: the tile set must list the very objects that FindColor
  // returns, in the file's order. The colour checks on the level below rest on the same rule,
  // since a copy with equal values would not pass.
  EXPECT_THAT(a.tileSet.Tiles, ElementsAre(orange, blue, green));

  const LevelData* level = a.FindLevel("001");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->Moves, 20u);
  // Sizes are asserted before the elements are read, so a short list ends the test instead of
  // indexing past its end.
  ASSERT_EQ(level->RequiredColors.size(), 2u);
  EXPECT_EQ(level->RequiredColors[0].Amount, 5u);
  EXPECT_FALSE(level->RequiredColors[0].Color.IsRandomData);
  EXPECT_EQ(level->RequiredColors[0].Color.ForcedData, orange);
  EXPECT_TRUE(level->RequiredColors[1].Color.IsRandomData);
  ASSERT_EQ(level->ForcedFromTop.size(), 1u);
  ASSERT_EQ(level->ForcedFromTop[0].ForcedColors.size(), 2u);
  EXPECT_EQ(level->ForcedFromTop[0].ForcedColors[0].ForcedData, green);
  EXPECT_TRUE(level->ForcedFromTop[0].ForcedColors[1].IsRandomData);
  EXPECT_THAT(a.levels.initialLevels, ElementsAre(a.FindLevel("001")));
  EXPECT_THAT(a.levels.mainRotation, ElementsAre(a.FindLevel("002")));
  EXPECT_EQ(a.prefabs.NormalTilePrefab, "TestNormalTile");
  EXPECT_EQ(a.prefabs.LinePrefab, "TestLine");

  // The pointers stay good when the assets change hands.
  Assets moved = std::move(result.assets);
  // From here on the reference a names an object that has been moved from, so both sides are
  // looked up in the new owner.
  EXPECT_EQ(moved.FindLevel("001")->RequiredColors[0].Color.ForcedData, moved.FindColor("orange"));
}

TEST_F(AssetLoaderTest, PlacesBoardTilesOnCellCentres) {
  // Grid rows are written from top to bottom, but x and y under tiles count from the bottom left
  // cell. The crate at (2, 1) covers columns 2 and 3 and the two upper rows, and its position is
  // the middle of those cells: x = (0.5 + 1.5) / 2 = 1 and y = (0 + 1) / 2 = 0.5. Both listed
  // tiles lie on cells the grid leaves empty, as a cell can be filled only once.
  Board(folder_) = {
      {"grid", {"oS..", "o...", "..ee"}},
      {"legend",
       {{"o", {{"template", "NormalTile"}}},
        {"S", {{"template", "NormalTile"}, {"forcedColor", "blue"}, {"isStatic", true}}},
        {"e", {{"template", "TestEgg"}, {"params", {{"startingHealth", 2}}}}}}},
      {"tiles",
       {{{"template", "TestCrate"}, {"x", 2}, {"y", 1}, {"width", 2}, {"height", 2}, {"params", {{"layers", 3}}}},
        {{"template", "NormalTile"}, {"x", 0}, {"y", 0}}}},
  };
  LoadResult result = LoadAssets(folder_.Write());
  ASSERT_THAT(result.errors, IsEmpty());
  const FormationSpec& board = result.assets.FindLevel("001")->FormationPrefab;
  EXPECT_EQ(board.columns, 4);
  EXPECT_EQ(board.rows, 3);

  struct Expected {
    const char* templateName;
    TileKindId kind;
    float x, y;
    int width, height;
    bool isStatic;
  };
  // Grid cells in reading order, then the listed tiles. A 4 x 3 board has
  // columns at x = -1.5..1.5 and rows at y = 1 (top) to -1.
  const Expected expected[] = {
      {"NormalTile", TileKindId::NormalTile, -1.5f, 1, 1, 1, false},
      {"NormalTile", TileKindId::NormalTile, -0.5f, 1, 1, 1, true},
      {"NormalTile", TileKindId::NormalTile, -1.5f, 0, 1, 1, false},
      {"TestEgg", TileKindId::EggTile, 0.5f, -1, 1, 1, false},
      {"TestEgg", TileKindId::EggTile, 1.5f, -1, 1, 1, false},
      {"TestCrate", TileKindId::BoxTile, 1, 0.5f, 2, 2, true},
      {"NormalTile", TileKindId::NormalTile, -1.5f, -1, 1, 1, false},
  };
  ASSERT_EQ(board.tiles.size(), std::size(expected));
  for (size_t i = 0; i < board.tiles.size(); ++i) {
    const TilePlacement& t = board.tiles[i];
    const Expected& e = expected[i];
    EXPECT_EQ(t.templateName, e.templateName) << i;
    EXPECT_EQ(t.kind, e.kind) << i;
    EXPECT_EQ(t.position, engine::Vec2(e.x, e.y)) << i;
    EXPECT_EQ(t.width, e.width) << i;
    EXPECT_EQ(t.height, e.height) << i;
    // The second tile is static because its legend entry says so. The crate is static although the
    // file does not mention it.
    EXPECT_EQ(t.isStatic, e.isStatic) << i;
  }
  EXPECT_EQ(board.tiles[1].forcedColor, result.assets.FindColor("blue"));
  EXPECT_EQ(board.tiles[0].forcedColor, nullptr);
  // The outer brackets keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(board.tiles[3].params, (json{{"startingHealth", 2}}));
  EXPECT_EQ(board.tiles[5].params, (json{{"layers", 3}}));
  // A tile written without params gets an empty object and not null, so code that reads params
  // need not tell the two apart.
  EXPECT_EQ(board.tiles[6].params, json::object());
  EXPECT_EQ(result.assets.FindLevel("001")->eggsCount(), 2);
}

TEST_F(AssetLoaderTest, ColumnCountOfAParsedBoardIncludesAWideTileAtTheEdge) {
  // 8 columns: x = -3.5..3.5; the crate covers the two rightmost columns.
  Board(folder_) = {{"grid", {"oooooo..", "oooooo.."}},
                    {"legend", {{"o", {{"template", "NormalTile"}}}}},
                    {"tiles", {{{"template", "TestCrate"}, {"x", 6}, {"y", 0}}}}};
  LoadResult result = LoadAssets(folder_.Write());
  ASSERT_THAT(result.errors, IsEmpty());
  const LevelData* level = result.assets.FindLevel("001");
  EXPECT_EQ(level->FormationPrefab.tiles.back().position, engine::Vec2(3, 0));
  // The last two columns hold nothing but the crate, whose centre is at x = 3, so its width has to
  // be counted: the tiles reach from -4 to 3 + 2 / 2 = 4, which makes 8 columns. The file gives
  // the crate no size, so the 2 comes from its template.
  EXPECT_EQ(level->GetColumnCount(), 8);
}

TEST_F(AssetLoaderTest, CollectsEveryProblemInEveryFile) {
  // Two faults in one file and more in others: neither a bad value nor a bad file may end the
  // checking. The errors come in the order config, colours, levels, and last the list of levels.
  folder_.json["config.json"]["ConsideredFull"] = 2;
  folder_.json["config.json"]["DelayAfterWin"] = -1;
  folder_.json["colors/blue.json"]["Symbol"] = "moon";
  Level(folder_)["Moves"] = 0;
  folder_.json["levels/002.json"]["Extra"] = 1;
  // Level 002 has a fault of its own but is still known by its id, so only 404, at index 1, is
  // reported here. In the same way the bad symbol of blue does not make blue an unknown colour.
  folder_.json["levels.json"]["mainRotation"] = {"002", "404"};
  // A trailing separator does not change how files are named.
  auto errors = CheckAssets(folder_.Write().string() + "/");
  EXPECT_THAT(errors, ElementsAre("assets/config.json: /ConsideredFull: must be at most 1, got 2",
                                  "assets/config.json: /DelayAfterWin: must be at least 0, got -1",
                                  "assets/colors/blue.json: /Symbol: unknown symbol \"moon\" (circle, triangle, "
                                  "square, diamond, star, drop, heart)",
                                  "assets/levels/001.json: /Moves: must be at least 1, got 0",
                                  "assets/levels/002.json: /Extra: unknown field",
                                  "assets/levels.json: /mainRotation/1: unknown level \"404\""));
}

TEST_F(AssetLoaderTest, EveryTemplateNamedMustBeRegisteredSaveRolesNotYetBuilt) {
  // With no template registered, each name that is looked up must fail, which shows which names
  // are looked up at all.
  engine::Templates::Clear();
  auto errors = CheckAssets(folder_.Write());
  EXPECT_THAT(errors, Contains("assets/prefabs.json: /NormalTilePrefab: unknown template \"TestNormalTile\""));
  EXPECT_THAT(errors, Contains("assets/colors/orange.json: /TrailPrefab: unknown template \"TestTrail\""));
  EXPECT_THAT(errors, Contains("assets/levels/001.json: /FormationPrefab/legend/o/template: unknown template "
                               "\"NormalTile\""));
  // The two must agree in both directions: a role marked as checked is reported, and one that is
  // not marked is left alone. The slash and colon around the key stop it from matching as part of
  // a longer one.
  for (const auto& field : PrefabsData::Fields()) {
    bool named = std::find_if(errors.begin(), errors.end(), [&](const std::string& e) {
                   return e.find("/" + std::string(field.key) + ":") != std::string::npos;
                 }) != errors.end();
    EXPECT_EQ(named, field.checked) << field.key;
  }

  LoadOptions lenient;
  // The same folder passes with the lookup switched off and the registry still empty, so the names
  // were its only problem. Registering the templates again then lets it pass with the lookup on.
  lenient.requireRegisteredTemplates = false;
  EXPECT_THAT(CheckAssets(folder_.Write(), lenient), IsEmpty());
  RegisterSoundTemplates();
  EXPECT_THAT(CheckAssets(folder_.Write()), IsEmpty());
}

TEST_F(AssetLoaderTest, DeepNestingIsRefusedWhereItStarts) {
  // Far deeper than the stack could copy.
  constexpr int kDepth = 300000;
  // Built as text, because a JSON value this deep could not be handled by the recursive dump that
  // writes the folder.
  std::string params = "{\"startingHealth\": 1, \"deep\": ";
  for (int i = 0; i < kDepth; ++i) params += "[";
  for (int i = 0; i < kDepth; ++i) params += "]";
  params += "}";
  // The string PARAMS marks the place in the dumped file; Rewrite swaps it, quotes included, for
  // the deep text.
  Board(folder_)["legend"]["e"] = {{"template", "TestEgg"}, {"params", "PARAMS"}};
  Rewrite(folder_, "levels/001.json", "\"PARAMS\"", params);
  EXPECT_THAT(CheckAssets(folder_.Write()),
              ElementsAre(AllOf(StartsWith(kLevelFile + ": /FormationPrefab/legend/e/params/deep/0/0/0/0/0/"),
                                EndsWith("\u2026: nested deeper than 64 levels"))));
}

TEST_F(AssetLoaderTest, FilesLargerThanTheLimitAreNotRead) {
  std::string padded = Level(folder_).dump();
  // Blanks after the value are allowed in JSON, so the size is the only thing wrong. This is
  // 4194305 bytes, one more than the limit; taking one off below gives exactly 4 MiB, which must
  // still be read.
  padded.resize(4 * 1024 * 1024 + 1, ' ');
  folder_.text["levels/001.json"] = padded;
  EXPECT_THAT(CheckAssets(folder_.Write()), ElementsAre(kLevelFile + ": larger than 4 MiB"));
  padded.pop_back();
  folder_.text["levels/001.json"] = padded;
  EXPECT_THAT(CheckAssets(folder_.Write()), IsEmpty());
}

TEST_F(AssetLoaderTest, LinksMayPointWithinTheAssetsFolderOnly) {
  namespace fs = std::filesystem;
  fs::path dir = folder_.Write();
  std::ofstream(dir.parent_path() / "elsewhere.json") << Level(folder_).dump();
  // A relative target starts at the folder the link is in: from assets/levels, two steps up is the
  // folder that holds assets. The next link, 004.json, stays inside and must load without an
  // error.
  fs::create_symlink("../../elsewhere.json", dir / "levels" / "003.json");
  fs::create_symlink("001.json", dir / "levels" / "004.json");
  // A link to itself leads to no file, so it is reported as unreadable and not as lying outside.
  fs::create_symlink("loop.json", dir / "levels" / "loop.json");
  // A linked folder leads outside too.
  fs::create_directory(dir.parent_path() / "more");
  std::ofstream(dir.parent_path() / "more" / "pink.json") << folder_.json["colors/orange.json"].dump();
  fs::create_directory_symlink("../../more", dir / "colors" / "more");
  // The target of this link has no step upwards and looks as if it stayed inside; it leaves the
  // assets only through the linked folder more. The whole path has to be resolved to see that.
  fs::create_symlink("more/pink.json", dir / "colors" / "pink.json");
  EXPECT_THAT(CheckAssets(dir), ElementsAre("assets/colors/pink.json: resolves outside the assets folder",
                                            "assets/levels/003.json: resolves outside the assets folder",
                                            "assets/levels/loop.json: cannot be read"));
}

// One way to break the sound folder and what the loader must say about it. The edit runs before
// the folder is written. The name becomes part of the test's name, so it must be unique and made
// of letters, digits and underscores.
struct ErrorCase {
  const char* name;
  std::function<void(AssetFolder&)> edit;
  std::string message;
  bool prefixOnly = false;  // the rest of the message comes from the JSON parser
  bool alone = true;        // no other problem follows from it
};

// GoogleTest finds this by the type's namespace and uses it when it names a failing case;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

// Each case gets the registrations and a new sound folder from the base fixture, so no edit
// carries over to the next case.
class AssetErrorTest : public AssetLoaderTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(AssetErrorTest, NamesFilePointerAndProblem) {
  const ErrorCase& c = GetParam();
  c.edit(folder_);
  LoadResult result = LoadAssets(folder_.Write());
  // This flag is looked at first, and alone has no effect when it is set: there must be exactly
  // one error, of which only the start is compared. A case that is not alone needs its message
  // somewhere in the list, and the rest must be the whole list.
  if (c.prefixOnly) {
    ASSERT_EQ(result.errors.size(), 1u) << ::testing::PrintToString(result.errors);
    EXPECT_THAT(result.errors[0], StartsWith(c.message));
  } else if (!c.alone) {
    EXPECT_THAT(result.errors, Contains(c.message));
  } else {
    EXPECT_THAT(result.errors, ElementsAre(c.message));
  }
}

// Ends in the colon and blank, so a case adds only the pointer and the problem. kLevelFile is the
// bare path.
const std::string kLevel = "assets/levels/001.json: ";
// Follows the refused value in a symbol error. It is printed in full even when that value has been
// shortened.
const std::string kSymbols = " (circle, triangle, square, diamond, star, drop, heart)";

// A message is the file, then the JSON pointer to the fault, then the problem; the pointer is left
// out when the file as a whole is at fault. Long parts are cut and end in an ellipsis: a quoted
// value after 60 characters, a pointer after 120, which is the slash and 119 letters of the long
// key below. A new case should break one thing only, or say with alone = false that other errors
// follow.
INSTANTIATE_TEST_SUITE_P(
    Problems, AssetErrorTest,
    ::testing::Values(
        // The file as a whole
        ErrorCase{"MissingFile", [](AssetFolder& f) { f.json.erase("config.json"); },
                  "assets/config.json: missing file"},
        ErrorCase{"MissingFolder",
                  [](AssetFolder& f) {
                    // Erasing ends the iterator's life, so the loop goes on from the one erase
                    // returns and has no step in its header.
                    for (auto it = f.json.begin(); it != f.json.end();) {
                      it = it->first.rfind("colors/", 0) == 0 ? f.json.erase(it) : std::next(it);
                    }
                    // The folder itself has to be absent, not just empty, for this message.
                    // Colours named elsewhere are then unknown too, hence alone is false.
                    f.withoutColorsFolder = true;
                  },
                  "assets/colors: missing folder", false, false},
        ErrorCase{"MalformedJson", [](AssetFolder& f) { f.text["levels/001.json"] = "{\n  \"Moves\": 20,\n}"; },
                  kLevel + "malformed JSON: parse error at line 3, column 1", true},
        ErrorCase{
            "NulAndGarbageAfterTheValue",
            [](AssetFolder& f) { f.text["config.json"] = f.json["config.json"].dump(2) + std::string("\n\0{{{{", 6); },
            "assets/config.json: text after the JSON value at byte ", true},
        ErrorCase{"SecondValueAfterTheValue",
                  [](AssetFolder& f) { f.text["tileset.json"] = f.json["tileset.json"].dump() + " {}"; },
                  "assets/tileset.json: text after the JSON value at byte ", true},
        ErrorCase{"RootNotAnObject", [](AssetFolder& f) { f.text["tileset.json"] = "[\"orange\"]"; },
                  "assets/tileset.json: expected an object, got array"},
        // Keys
        ErrorCase{"UnknownKey", [](AssetFolder& f) { f.json["config.json"]["TileFallSpeed"] = 0.1; },
                  "assets/config.json: /TileFallSpeed: unknown field"},
        ErrorCase{"UnknownNestedKey", [](AssetFolder& f) { Level(f)["RequiredColors"][0]["Amuont"] = 1; },
                  kLevel + "/RequiredColors/0/Amuont: unknown field"},
        ErrorCase{"MissingRequiredKey", [](AssetFolder& f) { f.json["config.json"].erase("TilesFallSpeed"); },
                  "assets/config.json: /TilesFallSpeed: required field is missing"},
        ErrorCase{"MissingTemplateInCatalogue", [](AssetFolder& f) { f.json["prefabs.json"].erase("LinePrefab"); },
                  "assets/prefabs.json: /LinePrefab: required field is missing"},
        // Types
        ErrorCase{"TextForNumber", [](AssetFolder& f) { Level(f)["Moves"] = "20"; },
                  kLevel + "/Moves: expected a whole number, got string"},
        ErrorCase{"FractionForWholeNumber", [](AssetFolder& f) { Level(f)["Moves"] = 2.5; },
                  kLevel + "/Moves: expected a whole number, got 2.5"},
        ErrorCase{"NumberForBool", [](AssetFolder& f) { f.json["config.json"]["RefillDisabled"] = 1; },
                  "assets/config.json: /RefillDisabled: expected true or false, got 1"},
        ErrorCase{"ObjectForList", [](AssetFolder& f) { Level(f)["RequiredColors"] = json::object(); },
                  kLevel + "/RequiredColors: expected a list, got object"},
        ErrorCase{"EmptyName", [](AssetFolder& f) { f.json["prefabs.json"]["NormalTilePrefab"] = ""; },
                  "assets/prefabs.json: /NormalTilePrefab: must not be empty"},
        ErrorCase{"ParamsNotAnObject", [](AssetFolder& f) { Board(f)["legend"]["o"]["params"] = json::array(); },
                  kLevel + "/FormationPrefab/legend/o/params: expected an object, got array"},
        // Ids
        ErrorCase{"UnknownColourInRequiredColors",
                  [](AssetFolder& f) { Level(f)["RequiredColors"][0]["Color"]["forcedData"] = "teal"; },
                  kLevel + "/RequiredColors/0/Color/forcedData: unknown colour \"teal\""},
        ErrorCase{"UnknownColourInForcedQueue",
                  [](AssetFolder& f) {
                    Level(f)["ForcedFromTop"][0]["ForcedColors"] = {{{"random", false}, {"forcedData", "teal"}}};
                  },
                  kLevel + "/ForcedFromTop/0/ForcedColors/0/forcedData: unknown colour \"teal\""},
        ErrorCase{"UnknownColourOnBottle", [](AssetFolder& f) { Board(f)["legend"]["o"]["forcedColor"] = "teal"; },
                  kLevel + "/FormationPrefab/legend/o/forcedColor: unknown colour \"teal\""},
        ErrorCase{"UnknownColourInTileSet",
                  [](AssetFolder& f) {
                    // Orange and blue stay in the list, so the required orange and the one random
                    // colour can still be had and teal is the only fault.
                    f.json["tileset.json"]["Tiles"] = {"orange", "teal", "blue"};
                  },
                  "assets/tileset.json: /Tiles/1: unknown colour \"teal\""},
        ErrorCase{"ForcedColourNotNamed",
                  [](AssetFolder& f) {
                    // The pointer in the message names the key that is absent, not the object that
                    // lacks it.
                    Level(f)["RequiredColors"][0]["Color"] = {{"random", false}};
                  },
                  kLevel + "/RequiredColors/0/Color/forcedData: required when random is false"},
        ErrorCase{"UnknownLevel", [](AssetFolder& f) { f.json["levels.json"]["mainRotation"] = {"042"}; },
                  "assets/levels.json: /mainRotation/0: unknown level \"042\""},
        ErrorCase{"UnknownTileTemplate", [](AssetFolder& f) { Board(f)["legend"]["o"]["template"] = "Bottle"; },
                  kLevel + "/FormationPrefab/legend/o/template: unknown tile template \"Bottle\""},
        ErrorCase{"UnknownSymbol", [](AssetFolder& f) { f.json["colors/orange.json"]["Symbol"] = "hexagon"; },
                  "assets/colors/orange.json: /Symbol: unknown symbol \"hexagon\" (circle, triangle, square, "
                  "diamond, star, drop, heart)"},
        // Ranges
        ErrorCase{"NoInitialLevel", [](AssetFolder& f) { f.json["levels.json"]["initialLevels"] = json::array(); },
                  "assets/levels.json: /initialLevels: must hold at least one level"},
        ErrorCase{"ConsideredFullZero", [](AssetFolder& f) { f.json["config.json"]["ConsideredFull"] = 0; },
                  "assets/config.json: /ConsideredFull: must be greater than 0, got 0"},
        ErrorCase{"ConsideredFullAboveOne", [](AssetFolder& f) { f.json["config.json"]["ConsideredFull"] = 1.5; },
                  "assets/config.json: /ConsideredFull: must be at most 1, got 1.5"},
        ErrorCase{"NegativeDuration", [](AssetFolder& f) { f.json["config.json"]["DelayAfterWin"] = -0.5; },
                  "assets/config.json: /DelayAfterWin: must be at least 0, got -0.5"},
        ErrorCase{"ZeroMoves", [](AssetFolder& f) { Level(f)["Moves"] = 0; },
                  kLevel + "/Moves: must be at least 1, got 0"},
        ErrorCase{"NegativeAmount", [](AssetFolder& f) { Level(f)["RequiredColors"][0]["Amount"] = -1; },
                  kLevel + "/RequiredColors/0/Amount: must be at least 0, got -1"},
        ErrorCase{"NegativeGoal", [](AssetFolder& f) { Level(f)["RequiredCameraPhotos"] = -2; },
                  kLevel + "/RequiredCameraPhotos: must be at least 0, got -2"},
        ErrorCase{"TooLargeForItsType", [](AssetFolder& f) { f.json["config.json"]["ChangeBackgroundEvery"] = 70000; },
                  "assets/config.json: /ChangeBackgroundEvery: must be at most 65535, got 70000"},
        ErrorCase{"HexWithoutHash", [](AssetFolder& f) { f.json["colors/orange.json"]["LiquidColor"] = "E69F00"; },
                  "assets/colors/orange.json: /LiquidColor: expected a colour \"#RRGGBB\", got \"E69F00\""},
        ErrorCase{"ColourListedTwice",
                  [](AssetFolder& f) {
                    // The later entry is the one at fault, so the message points to index 3 and
                    // not to the first orange at 0.
                    f.json["tileset.json"]["Tiles"] = {"orange", "blue", "green", "orange"};
                  },
                  "assets/tileset.json: /Tiles/3: colour \"orange\" is listed twice"},
        ErrorCase{"SymbolUsedTwice", [](AssetFolder& f) { f.json["colors/blue.json"]["Symbol"] = "circle"; },
                  "assets/tileset.json: /Tiles/1: colour \"blue\" has the same symbol \"circle\" as \"orange\""},
        ErrorCase{"ColourRequiredTwice",
                  [](AssetFolder& f) { Level(f)["RequiredColors"][1] = Level(f)["RequiredColors"][0]; },
                  kLevel + "/RequiredColors/1/Color/forcedData: colour \"orange\" is already in play"},
        ErrorCase{"MoreRandomColoursThanTheTileSetHolds",
                  [](AssetFolder& f) {
                    // An empty object asks for a random colour. The sound level already has one,
                    // so two more make 3, while the tile set's 3 colours less the required orange
                    // leave 2 to draw from.
                    for (int i = 0; i < 2; ++i) Level(f)["RequiredColors"].push_back(json::object());
                  },
                  kLevel + "/RequiredColors: 3 random colours wanted but the tile set has only 2 others"},
        // The board
        ErrorCase{"RowsOfDifferentLength", [](AssetFolder& f) { Board(f)["grid"][1] = "oooooo"; },
                  kLevel + "/FormationPrefab/grid/1: row has 6 cells, expected 7"},
        ErrorCase{"CharacterNotInLegend", [](AssetFolder& f) { Board(f)["grid"][0] = "ooxoxoo"; },
                  kLevel + "/FormationPrefab/grid/0: unknown character \"x\" at column 2"},
        ErrorCase{"DotInLegend",
                  [](AssetFolder& f) {
                    Board(f)["legend"]["."] = {{"template", "NormalTile"}};
                  },
                  kLevel + "/FormationPrefab/legend/.: \".\" is kept for empty cells"},
        ErrorCase{"LegendKeyOfTwoCharacters",
                  [](AssetFolder& f) {
                    // A grid cell is one character, so a longer key could not stand for any cell.
                    Board(f)["legend"]["oo"] = {{"template", "NormalTile"}};
                  },
                  kLevel + "/FormationPrefab/legend/oo: a legend key is one printable character"},
        ErrorCase{"EmptyGrid", [](AssetFolder& f) { Board(f)["grid"] = json::array(); },
                  kLevel + "/FormationPrefab/grid: must hold at least one row"},
        ErrorCase{"NoTiles",
                  [](AssetFolder& f) {
                    // The rows are equally long and hold only known characters, so the grid is
                    // well formed and it is the empty board that is refused.
                    Board(f)["grid"] = {"...", "..."};
                  },
                  kLevel + "/FormationPrefab: the board has no tiles"},
        ErrorCase{"LargeTileInLegend",
                  [](AssetFolder& f) {
                    // A legend character fills one cell; a 2x2 tile needs a position of its own.
                    Board(f)["legend"]["C"] = {{"template", "TestCrate"}};
                  },
                  kLevel + "/FormationPrefab/legend/C/template: tile template \"TestCrate\" is 2x2; list it under "
                           "\"tiles\""},
        ErrorCase{"ForcedColourOnATileThatIsNoBottle",
                  [](AssetFolder& f) {
                    Board(f)["legend"]["e"] = {{"template", "TestEgg"}, {"forcedColor", "blue"}};
                  },
                  kLevel + "/FormationPrefab/legend/e/forcedColor: only bottles (NormalTile) take a forced colour"},
        ErrorCase{"SizeUnlikeTheTemplate",
                  [](AssetFolder& f) {
                    // Clears three columns of the two lower rows, enough for the crate even at the
                    // wrong width of 3, so that no taken cell is reported beside the size.
                    Board(f)["grid"] = {"ooooooo", "...oooo", "...oooo"};
                    Board(f)["tiles"] = {{{"template", "TestCrate"}, {"x", 0}, {"y", 0}, {"width", 3}}};
                  },
                  kLevel + "/FormationPrefab/tiles/0/width: tile template \"TestCrate\" is 2 cells wide"},
        ErrorCase{"TileOutsideTheGrid",
                  [](AssetFolder& f) {
                    // Columns run from 0 to 6, and a tile 2 wide at x = 6 would need column 7.
                    Board(f)["tiles"] = {{{"template", "TestCrate"}, {"x", 6}, {"y", 0}}};
                  },
                  kLevel + "/FormationPrefab/tiles/0: 2x2 tile at cell (6, 0) reaches outside the 7x3 grid"},
        ErrorCase{"TileOnAGridCell",
                  [](AssetFolder& f) {
                    // Since y counts from the bottom, cell (0, 0) is in the last of the three
                    // rows, which the message calls grid/2.
                    Board(f)["tiles"] = {{{"template", "TestCrate"}, {"x", 0}, {"y", 0}}};
                  },
                  kLevel + "/FormationPrefab/tiles/0: cell (0, 0) is already taken by /FormationPrefab/grid/2"},
        // Bad input the loader must name, never crash on
        ErrorCase{"UnregisteredCatalogueTemplate",
                  [](AssetFolder& f) { f.json["prefabs.json"]["WinScreenPrefab"] = "WinScren"; },
                  "assets/prefabs.json: /WinScreenPrefab: unknown template \"WinScren\""},
        ErrorCase{"UnregisteredColourEffect",
                  [](AssetFolder& f) { f.json["colors/orange.json"]["TrailPrefab"] = "Tral"; },
                  "assets/colors/orange.json: /TrailPrefab: unknown template \"Tral\""},
        ErrorCase{"UnregisteredBoardTemplate",
                  [](AssetFolder& f) {
                    // TestUnbuilt is known as a tile kind, unlike Bottle above, and fails the next
                    // check because no template is registered under it. The two messages differ by
                    // the word tile.
                    Board(f)["legend"]["u"] = {{"template", "TestUnbuilt"}};
                  },
                  kLevel + "/FormationPrefab/legend/u/template: unknown template \"TestUnbuilt\""},
        ErrorCase{"NumberBeyondADouble", [](AssetFolder& f) { Rewrite(f, "config.json", "0.2", "1e309"); },
                  "assets/config.json: malformed JSON: number overflow parsing '1e309'", true},
        ErrorCase{"AmountBeyondTheCounters",
                  [](AssetFolder& f) { Level(f)["RequiredColors"][0]["Amount"] = 2147483648u; },
                  kLevel + "/RequiredColors/0/Amount: must be at most 2147483647, got 2147483648"},
        ErrorCase{"MovesBeyondTheCounters", [](AssetFolder& f) { Level(f)["Moves"] = 4294967295u; },
                  kLevel + "/Moves: must be at most 2147483647, got 4294967295"},
        ErrorCase{"PaymentBeyondTheCounters",
                  [](AssetFolder& f) { f.json["config.json"]["CurrencyForNormalTile"] = 3000000000u; },
                  "assets/config.json: /CurrencyForNormalTile: must be at most 2147483647, got 3000000000"},
        ErrorCase{"RepeatedKey",
                  [](AssetFolder& f) { Rewrite(f, "levels/001.json", "\"Moves\": 20", "\"Moves\": 0, \"Moves\": 20"); },
                  kLevel + "/Moves: repeated key"},
        ErrorCase{"RepeatedNestedKey",
                  [](AssetFolder& f) {
                    // Both copies have the same value: a repeat is refused even when it would
                    // change nothing. The first match in the dumped text is the legend entry o,
                    // which is why the pointer names it.
                    Rewrite(f, "levels/001.json", "\"template\": \"NormalTile\"",
                            "\"template\": \"NormalTile\", \"template\": \"NormalTile\"");
                  },
                  kLevel + "/FormationPrefab/legend/o/template: repeated key"},
        ErrorCase{"UnknownParam",
                  [](AssetFolder& f) {
                    Board(f)["legend"]["e"] = {{"template", "TestEgg"}, {"params", {{"startingHealt", 2}}}};
                  },
                  kLevel + "/FormationPrefab/legend/e/params/startingHealt: unknown field"},
        ErrorCase{"ParamOnATileThatTakesNone",
                  [](AssetFolder& f) {
                    // The grid already fills cell (0, 0), so a second error comes with this one
                    // and alone is false.
                    Board(f)["tiles"] = {{{"template", "NormalTile"}, {"x", 0}, {"y", 0}, {"params", {{"layers", 2}}}}};
                  },
                  kLevel + "/FormationPrefab/tiles/0/params/layers: unknown field", false, false},
        ErrorCase{
            "LongValueIsShortened",
            [](AssetFolder& f) { f.json["colors/orange.json"]["Symbol"] = std::string(1000000, 'x'); },
            "assets/colors/orange.json: /Symbol: unknown symbol \"" + std::string(60, 'x') + "\u2026\"" + kSymbols},
        ErrorCase{"ControlCharacterInAKey",
                  [](AssetFolder& f) { f.json["config.json"][std::string("Tiles\0Fall\x1b\x7f", 12)] = 1; },
                  "assets/config.json: /Tiles\\u0000Fall\\u001b\\u007f: unknown field"},
        ErrorCase{"ControlCharacterWhereTheTextBreaks", [](AssetFolder& f) { f.text["config.json"] = "\x7f"; },
                  "assets/config.json: malformed JSON: parse error at line 1, column 1: syntax error while parsing "
                  "value - invalid literal; last read: '\\u007f'"},
        ErrorCase{"LongKeyIsShortened", [](AssetFolder& f) { f.json["config.json"][std::string(5000, 'k')] = 1; },
                  "assets/config.json: /" + std::string(119, 'k') + "\u2026: unknown field"},
        ErrorCase{"TilesOnOneCell",
                  [](AssetFolder& f) {
                    // Leaves exactly the crate's four cells free, (0, 0) to (1, 1). The crate then
                    // fits, and the egg listed after it is the one that finds its cell taken.
                    Board(f)["grid"] = {"ooooooo", "..ooooo", "..ooooo"};
                    Board(f)["tiles"] = {{{"template", "TestCrate"}, {"x", 0}, {"y", 0}},
                                         {{"template", "TestEgg"}, {"x", 1}, {"y", 1}}};
                  },
                  kLevel + "/FormationPrefab/tiles/1: cell (1, 1) is already taken by /FormationPrefab/tiles/0"},
        ErrorCase{"TutorialPointingAtNoBottle",
                  [](AssetFolder& f) {
                    // Cell (0, 1) is the first of the middle row, which is empty here, so the
                    // tutorial has nothing to point at.
                    Board(f)["grid"] = {"ooooooo", "..ooooo", "..ooooo"};
                    Board(f)["tutorials"] = {{{"template", "Tutorial_Mechanics"}, {"x", 0}, {"y", 1}}};
                  },
                  // This suite registers no tutorial templates, so the name is refused too.
                  kLevel + "/FormationPrefab/tutorials/0/x: cell (0, 1) holds no bottle to point at", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pourfall
