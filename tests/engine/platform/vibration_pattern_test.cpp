#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "engine/platform/VibrationPattern.h"

namespace engine {
namespace {

int Total(const std::vector<int>& ms) { return std::accumulate(ms.begin(), ms.end(), 0); }

// Every preset a game can ask for is a pattern a browser takes: buzzes and
// pauses alternating, starting and ending with a buzz, short enough for a
// tap's answer; None vibrates nothing.
TEST(VibrationPatternTest, EveryPresetIsAShortPatternAndNoneIsEmpty) {
  for (int i = 0; i <= static_cast<int>(HapticPattern::None); ++i) {
    const HapticPattern preset = static_cast<HapticPattern>(i);
    const std::vector<int> ms = VibrationPattern(preset);
    SCOPED_TRACE(std::string(HapticPatternName(preset)));
    if (preset == HapticPattern::None) {
      EXPECT_TRUE(ms.empty());
      continue;
    }
    ASSERT_FALSE(ms.empty());
    EXPECT_EQ(ms.size() % 2, 1u) << "ends with a buzz, not a pause";
    for (int part : ms) EXPECT_GT(part, 0);
    EXPECT_LE(Total(ms), 500);
  }
  EXPECT_LT(Total(VibrationPattern(HapticPattern::LightImpact)), Total(VibrationPattern(HapticPattern::MediumImpact)));
  EXPECT_LT(Total(VibrationPattern(HapticPattern::MediumImpact)), Total(VibrationPattern(HapticPattern::HeavyImpact)));
}

}  // namespace
}  // namespace engine
