/*
 * Checks ZlibCompress by handing its output to the separate inflater in stb_image and comparing
 * what comes back with the input. The inputs go from no bytes at all to runs, noise and rows built
 * like picture data. A second test looks at the stream itself: how small a long run gets, and the
 * four checksum bytes at its end.
 */
#include "engine/render/Deflate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace engine {
namespace {

std::vector<uint8_t> Inflate(const std::vector<uint8_t>& packed) {
  int size = 0;
  char* raw =
      stbi_zlib_decode_malloc(reinterpret_cast<const char*>(packed.data()), static_cast<int>(packed.size()), &size);
  EXPECT_NE(raw, nullptr) << "not a valid zlib stream";
  // EXPECT_NE does not end the function, so a null result must still be handled: the range becomes
  // empty, and the caller's comparison then fails for any non-empty input.
  std::vector<uint8_t> out(raw, raw + (raw ? size : 0));
  std::free(raw);
  return out;
}

std::vector<uint8_t> Noise(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> out(size);
  for (auto& byte : out) byte = static_cast<uint8_t>(random());
  return out;
}

TEST(Deflate, GivesBackEveryByteOfDataShapedLikeFramesAndNot) {
  struct Case {
    std::string name;
    std::vector<uint8_t> data;
  };
  std::vector<Case> cases = {
      {"nothing", {}}, {"one byte", {7}}, {"two bytes", {7, 7}}, {"a run", std::vector<uint8_t>(100000, 0)}};
  cases.push_back({"noise", Noise(70000, 1)});
  // A block repeated exactly one window later, then again just beyond it.
  std::vector<uint8_t> repeats = Noise(32768, 2);
  repeats.insert(repeats.end(), repeats.begin(), repeats.end());
  // Deflate can refer back 32768 bytes at most. Each copy of this block lies 32769 bytes after the
  // first, one too far to be matched.
  const std::vector<uint8_t> tail = Noise(32769, 3);
  repeats.insert(repeats.end(), tail.begin(), tail.end());
  repeats.insert(repeats.end(), tail.begin(), tail.end());
  cases.push_back({"repeats at the window's edge", repeats});
  // Rows like a filtered frame: a filter byte, flat colour, a few edges.
  std::vector<uint8_t> rows;
  for (int y = 0; y < 300; ++y) {
    rows.push_back(static_cast<uint8_t>(y % 5));
    for (int x = 0; x < 720 * 3; ++x) rows.push_back(static_cast<uint8_t>((x / 3 + y) % 97 == 0 ? x * 31 + y : 0));
  }
  cases.push_back({"frame rows", rows});

  for (const Case& c : cases) {
    const std::vector<uint8_t> packed = ZlibCompress(c.data.data(), c.data.size());
    ASSERT_GE(packed.size(), 6u) << c.name;
    // Zlib requires the first two bytes, read as one big-endian number, to divide by 31; 0x78
    // 0x9C, for example, is 30876 = 31 * 996.
    EXPECT_EQ((packed[0] * 256 + packed[1]) % 31, 0) << c.name << ": header check bits";
    EXPECT_EQ(Inflate(packed), c.data) << c.name;
  }
}

TEST(Deflate, RepeatsShrinkAndTheChecksumIsZlibs) {
  const std::vector<uint8_t> zeros(100000, 0);
  EXPECT_LT(ZlibCompress(zeros.data(), zeros.size()).size(), 1000u);

  const std::string word = "Wikipedia";  // its Adler-32 is 0x11E60398
  const std::vector<uint8_t> packed = ZlibCompress(reinterpret_cast<const uint8_t*>(word.data()), word.size());
  const std::vector<uint8_t> trailer(packed.end() - 4, packed.end());
  EXPECT_EQ(trailer, (std::vector<uint8_t>{0x11, 0xE6, 0x03, 0x98}));
}

}  // namespace
}  // namespace engine
