/*
 * Checks that faults in a level's JSON are reported with the right pointer and wording. The suite
 * loads the shipped assets once, and the tests use them as the set of known colours and templates.
 * One table of deliberate breaks serves two tests: each break alone on a fresh copy of level 007,
 * then all of them together to compare the check of a single file with the check of a whole asset
 * folder.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/Scenes.h"
#include "engine/testing/TestHost.h"
#include "level/assets/AssetLoader.h"
#include "level/assets/LevelCheck.h"
#include "util/FileText.h"

namespace pourfall {

// Stands outside the unnamed namespace because GoogleTest finds PrintTo by argument-dependent
// lookup in the namespace of LevelProblem.
void PrintTo(const LevelProblem& p, std::ostream* os) { *os << '"' << p.pointer << "\": " << p.what; }

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::Contains;
using ::testing::IsEmpty;

// Four steps up from this source path: level, src, tests, then the project root. Moving the file
// to another depth changes the count, and the source tree must be present when the test runs.
fs::path ShippedAssets() {
  return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "assets";
}

// A file that cannot be opened gives an empty string, on which json::parse then throws.
std::string ShippedLevelText(const std::string& id) {
  std::ifstream in(ShippedAssets() / "levels" / (id + ".json"), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The shipped assets, loaded once with the game's templates.
class LevelCheckTest : public ::testing::Test {
 protected:
  // The templates are registered before the load, so that the tile templates named by the levels
  // are known when the assets are checked.
  static void SetUpTestSuite() {
    host = new engine::testing::TestHost;
    RegisterTemplates();
    loaded = new LoadResult(LoadAssets(ShippedAssets()));
  }
  static void TearDownTestSuite() {
    delete loaded;
    delete host;
  }
  static engine::testing::TestHost* host;
  static LoadResult* loaded;
};
// Static because GoogleTest calls the suite functions without a fixture object; null until
// SetUpTestSuite has run.
engine::testing::TestHost* LevelCheckTest::host = nullptr;
LoadResult* LevelCheckTest::loaded = nullptr;

// breakIt changes the parsed level in place, and problem is the exact pointer and text expected
// for it.
struct BrokenLevel {
  const char* name;
  std::function<void(json&)> breakIt;
  LevelProblem problem;
};

// A shipped level, each broken one way: the problem named by pointer and text.
const std::vector<BrokenLevel> kBrokenLevels = {
    {"MissingField", [](json& l) { l.erase("Moves"); }, {"/Moves", "required field is missing"}},
    {"WrongType", [](json& l) { l["Moves"] = "ten"; }, {"/Moves", "expected a whole number, got string"}},
    {"TooFewMoves", [](json& l) { l["Moves"] = 0; }, {"/Moves", "must be at least 1, got 0"}},
    {"BeyondAnInt",
     [](json& l) { l["RequiredAnyColor"] = 3000000000LL; },
     {"/RequiredAnyColor", "must be at most 2147483647, got 3000000000"}},
    {"UnknownColour",
     [](json& l) {
       // Index 1 is the second colour, matching the 1 in the pointer. The nested braces become a
       // JSON object, since each inner pair starts with a string.
       l["RequiredColors"][1]["Color"] = {{"random", false}, {"forcedData", "teal"}};
     },
     {"/RequiredColors/1/Color/forcedData", "unknown colour \"teal\""}},
    {"UnknownTileTemplate",
     [](json& l) { l["FormationPrefab"]["legend"]["o"]["template"] = "Teapot"; },
     {"/FormationPrefab/legend/o/template", "unknown tile template \"Teapot\""}},
    {"MisspeltKey", [](json& l) { l["DragToConect"] = true; }, {"/DragToConect", "unknown field"}},
    {"ShortRow",
     [](json& l) { l["FormationPrefab"]["grid"][2] = "ooo"; },
     {"/FormationPrefab/grid/2", "row has 3 cells, expected 9"}},
};

TEST_F(LevelCheckTest, AShippedLevelHasNoProblems) {
  ASSERT_THAT(loaded->errors, IsEmpty());
  EXPECT_THAT(CheckLevelText(ShippedLevelText("007"), loaded->assets), IsEmpty());
}

TEST_F(LevelCheckTest, EachBrokenFieldIsNamedByItsPointer) {
  for (const BrokenLevel& c : kBrokenLevels) {
    // Parsed anew for every case, so that one break does not carry over to the next. Contains lets
    // a break cause further problems as well.
    json level = json::parse(ShippedLevelText("007"));
    c.breakIt(level);
    EXPECT_THAT(CheckLevelText(level.dump(2), loaded->assets), Contains(c.problem)) << c.name;
  }
}

TEST_F(LevelCheckTest, TextThatIsNoLevelIsAProblemOfTheWholeFile) {
  // Only the pointer is compared for the truncated text. The cases below pin the message too: a
  // valid array where an object belongs, and blanks one byte over the size limit.
  EXPECT_THAT(CheckLevelText("{\"Moves\": ", loaded->assets), Contains(::testing::Field(&LevelProblem::pointer, "")));
  EXPECT_THAT(CheckLevelText("[]", loaded->assets), Contains(LevelProblem{"", "expected an object, got array"}));
  EXPECT_THAT(CheckLevelText(std::string(kMaxReadFileBytes + 1, ' '), loaded->assets),
              Contains(LevelProblem{"", "larger than 4 MiB"}));
}

// A level file outside the set and the same file shipped give the same lines.
TEST_F(LevelCheckTest, AFileSaysWhatCheckAssetsSaysOfTheSameLevel) {
  const fs::path dir = fs::temp_directory_path() /
                       ("pourfall-level-check-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // Clears what an earlier run left behind when a failed assertion returned before the removal at
  // the end.
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(ShippedAssets(), dir / "assets", fs::copy_options::recursive);
  json level = json::parse(ShippedLevelText("007"));
  // The breaks build on each other: Moves is erased, set to "ten", then to 0, so only the last
  // value remains to be reported.
  for (const BrokenLevel& c : kBrokenLevels) c.breakIt(level);
  // The stream is a temporary and closes at the end of the statement, so the text is on disk
  // before the checks read it.
  std::ofstream(dir / "assets" / "levels" / "007.json") << level.dump(2);
  std::ofstream(dir / "mine.json") << level.dump(2);

  std::vector<std::string> shipped = CheckAssets(dir / "assets");
  LevelFileResult file = LoadLevelFile(dir / "mine.json", loaded->assets);
  ASSERT_FALSE(file.ok());
  // Equal sizes are asserted, not just expected, because the loop indexes both lists.
  ASSERT_EQ(file.errors.size(), shipped.size());
  for (size_t i = 0; i < shipped.size(); ++i) {
    const std::string where = "assets/levels/007.json: ";
    // rfind with position 0 matches only at the very start. It shows that each line concerns the
    // broken level, and the rest after the prefix must equal the other check's line.
    ASSERT_EQ(shipped[i].rfind(where, 0), 0u) << shipped[i];
    EXPECT_EQ(file.errors[i], (dir / "mine.json").generic_string() + ": " + shipped[i].substr(where.size()));
  }
  EXPECT_EQ(LoadLevelFile(dir / "none.json", loaded->assets).errors,
            std::vector<std::string>{(dir / "none.json").generic_string() + ": missing file"});
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pourfall
