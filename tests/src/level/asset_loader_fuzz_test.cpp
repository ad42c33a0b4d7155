/*
 * Breaks one file of a sound assets folder per run and loads the folder. The load must not throw,
 * each error must be one short printable line that names a file, and a load that succeeds must
 * keep moves and amounts within an int. The seed picks both the file and the damage, so the
 * printed seed is enough to repeat a failure.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "AssetFolder.h"
#include "JsonMutator.h"
#include "level/assets/AssetLoader.h"

namespace pourfall {
namespace {

using nlohmann::json;

// What a message must be, however broken the file: one line naming the file,
// short enough to read, with nothing a terminal would act on.
::testing::AssertionResult Readable(const std::string& line) {
  if (line.rfind("assets/", 0) != 0) return ::testing::AssertionFailure() << "names no file: " << line.substr(0, 200);
  if (line.size() > 600) return ::testing::AssertionFailure() << line.size() << " bytes: " << line.substr(0, 200);
  // Unsigned, so the bytes of a UTF-8 character such as the ellipsis count as 0x80 and up and not
  // as negative numbers below 0x20.
  for (unsigned char c : line) {
    if (c < 0x20 || c == 0x7f) return ::testing::AssertionFailure() << "control character in " << line.substr(0, 200);
  }
  return ::testing::AssertionSuccess();
}

TEST(AssetLoaderFuzzTest, MutatedFilesGiveReadableErrorsOrSoundAssets) {
  testing::RegisterTestKinds();
  testing::RegisterSoundTemplates();
  testing::AssetFolder folder;
  testing::FillWithSoundAssets(folder);
  // Tiles with params and a large tile, so the board reader is reached too.
  json& board = folder.json["levels/001.json"]["FormationPrefab"];
  board["grid"] = {"ooeoooo", "ooooo..", "ooooo.."};
  board["legend"]["e"] = {{"template", "TestEgg"}, {"params", {{"startingHealth", 2}}}};
  board["tiles"] = {{{"template", "TestCrate"}, {"x", 5}, {"y", 0}, {"params", {{"layers", 3}}}}};
  const std::filesystem::path dir = folder.Write();
  ASSERT_TRUE(CheckAssets(dir).empty());

  const fuzz::FuzzRuns runs = fuzz::FuzzRunsFromEnvironment();
  for (int i = 0; i < runs.runs; ++i) {
    const uint64_t seed = runs.seed + static_cast<uint64_t>(i);
    fuzz::JsonMutator mutator(seed);
    auto file = folder.json.begin();
    // Successive seeds go round the files: with 8 files, seed 17 breaks the one at index 1.
    std::advance(file, static_cast<long>(seed % folder.json.size()));
    std::ofstream(dir / file->first, std::ios::binary | std::ios::trunc) << mutator.Mutate(file->second);

    LoadResult result;
    ASSERT_NO_THROW(result = LoadAssets(dir)) << "seed " << seed << ", " << file->first;
    for (const std::string& line : result.errors) ASSERT_TRUE(Readable(line)) << "seed " << seed;
    if (mutator.trailed()) {
      EXPECT_FALSE(result.ok()) << "seed " << seed << ": bytes after " << file->first;
    }
    if (result.ok()) {
      for (const auto& level : result.assets.allLevels) {
        EXPECT_LE(level->Moves, 2147483647u) << "seed " << seed;
        for (const RequiredColor& c : level->RequiredColors) EXPECT_LE(c.Amount, 2147483647u) << "seed " << seed;
      }
    }
    // The sound text goes back, or the next run would load two broken files.
    std::ofstream(dir / file->first, std::ios::binary | std::ios::trunc) << file->second.dump(2);
  }
}

}  // namespace
}  // namespace pourfall
