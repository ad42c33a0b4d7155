#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "App.h"
#include "CommandLine.h"
#include "engine/testing/TempFolder.h"
#include "level/assets/AssetLoader.h"

namespace pourfall {
namespace {

namespace fs = std::filesystem;

int Preview(const std::string& path, std::vector<std::string> more = {}) {
  more.insert(more.begin(), {"--preview", path});
  ParseResult parsed = ParseCommandLine(more);
  EXPECT_EQ(parsed.error, "");
  return RunGame(parsed.options);
}

// Every shipped level gets its tile: six to a row, each a board under its
// top bar with a caption below, none left blank.
TEST(PreviewTest, EveryLevelOfThePlayOrderHasItsTileOnTheSheet) {
  const engine::testing::TempFolder temp("pourfall-preview-test");
  const fs::path& dir = temp.path();
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(Preview(dir.string()), kExitOk);
  const std::string out = ::testing::internal::GetCapturedStdout();
  // The sheet holds the play order as it is shipped, however long that grows.
  const int levels = LoadAssets(POURFALL_ASSETS_DIR).assets.levels.TotalLevelsCount();
  ASSERT_GT(levels, 0);
  EXPECT_NE(out.find("previews.png: " + std::to_string(levels) + " levels"), std::string::npos) << out;

  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load((dir / "previews.png").string().c_str(), &w, &h, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  constexpr int kTileW = 360, kTileH = 640 + 130, kGap = 12;
  EXPECT_EQ(w, kGap + 6 * (kTileW + kGap));
  EXPECT_EQ(h, kGap + (levels + 5) / 6 * (kTileH + kGap));
  for (int i = 0; i < levels; ++i) {
    // The middle of the board part differs from the sheet's ground.
    const int x = kGap + i % 6 * (kTileW + kGap) + kTileW / 2, y = kGap + i / 6 * (kTileH + kGap) + 320;
    const unsigned char* p = pixels + (static_cast<size_t>(y) * w + x) * 3;
    EXPECT_FALSE(p[0] == 0x1E && p[1] == 0x1E && p[2] == 0x1E) << "tile " << i + 1;
  }

  // One level alone is its tile of the sheet, pixel for pixel: 007 plays at place 19.
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(Preview((dir / "007.png").string(), {"--level-id", "007"}), kExitOk);
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("007.png: level 007, 360 x 770 pixels"), std::string::npos);
  int tw = 0, th = 0;
  unsigned char* tile = stbi_load((dir / "007.png").string().c_str(), &tw, &th, &channels, 3);
  ASSERT_NE(tile, nullptr);
  ASSERT_EQ(tw, kTileW);
  ASSERT_EQ(th, kTileH);
  const int left = kGap + 18 % 6 * (kTileW + kGap), top = kGap + 18 / 6 * (kTileH + kGap);
  int differing = 0;
  for (int y = 0; y < kTileH; ++y) {
    differing += std::memcmp(tile + static_cast<size_t>(y) * kTileW * 3,
                             pixels + (static_cast<size_t>(top + y) * w + left) * 3, kTileW * 3) != 0;
  }
  EXPECT_EQ(differing, 0) << "rows unlike the sheet's tile of 007";
  stbi_image_free(tile);
  stbi_image_free(pixels);

  // A level file is drawn where the game plays it, captioned with its name.
  fs::copy_file(fs::path(POURFALL_ASSETS_DIR) / "levels" / "007.json", dir / "mine.json");
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(Preview((dir / "mine.png").string(), {"--level-file", (dir / "mine.json").string()}), kExitOk);
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("mine.png: level mine, 360 x 770 pixels"), std::string::npos);
  EXPECT_EQ(Preview((dir / "none.png").string(), {"--level-id", "099"}), kExitUsage);
}

TEST(PreviewTest, AnUnwritableSheetIsExitCodeOne) { EXPECT_EQ(Preview("/nonexistent-folder/sheet.png"), kExitOutput); }

}  // namespace
}  // namespace pourfall
