#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <stb/stb_image.h>

#include "App.h"
#include "CommandLine.h"
#include "engine/testing/TempFolder.h"

namespace pourfall {
namespace {

namespace fs = std::filesystem;

int Icons(const std::string& dir) {
  ParseResult parsed = ParseCommandLine({"--icons", dir});
  EXPECT_EQ(parsed.error, "");
  return RunGame(parsed.options);
}

struct Picture {
  int w = 0, h = 0;
  unsigned char* pixels = nullptr;
  explicit Picture(const fs::path& file) {
    int channels = 0;
    pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 3);
  }
  ~Picture() { stbi_image_free(pixels); }
  // How far a pixel is from the background, which changes only from row to row.
  int OffBackground(int x, int y) const {
    const unsigned char* p = pixels + (static_cast<size_t>(y) * w + x) * 3;
    const unsigned char* edge = pixels + static_cast<size_t>(y) * w * 3;
    return std::abs(p[0] - edge[0]) + std::abs(p[1] - edge[1]) + std::abs(p[2] - edge[2]);
  }
};

// The icons are the board's bottles on a background: drawn over much of the
// square, and on the maskable one nothing outside the middle 80 % circle,
// which a launcher's round or squircle mask may cut away.
TEST(IconsTest, TheBottlesFillTheIconsAndStayInsideTheMaskableSafeCircle) {
  const engine::testing::TempFolder temp("pourfall-icons-test");
  const fs::path& dir = temp.path();
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(Icons(dir.string()), kExitOk);
  ::testing::internal::GetCapturedStdout();

  struct Case {
    const char* file;
    int size;
    bool maskable;
  };
  for (const Case& c :
       {Case{"icon-192.png", 192, false}, Case{"icon-512.png", 512, false}, Case{"icon-maskable-512.png", 512, true}}) {
    const Picture icon(dir / c.file);
    ASSERT_NE(icon.pixels, nullptr) << c.file;
    EXPECT_EQ(icon.w, c.size) << c.file;
    EXPECT_EQ(icon.h, c.size) << c.file;
    int drawn = 0, outside = 0;
    const double middle = c.size / 2.0, safe = 0.4 * c.size;
    for (int y = 0; y < icon.h; ++y) {
      for (int x = 0; x < icon.w; ++x) {
        if (icon.OffBackground(x, y) <= 6) continue;
        ++drawn;
        if (std::hypot(x + 0.5 - middle, y + 0.5 - middle) > safe) ++outside;
      }
    }
    EXPECT_GT(drawn, c.size * c.size / (c.maskable ? 8 : 4)) << c.file;
    if (c.maskable) {
      EXPECT_EQ(outside, 0) << c.file;
    }
  }
}

}  // namespace
}  // namespace pourfall
