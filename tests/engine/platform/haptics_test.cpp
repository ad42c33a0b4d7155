/*
 * Plays patterns with the haptics switch on and off, and checks that the silent backend and the
 * listener both get the same ones in the same order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Haptics.h"
#include "engine/testing/TestHost.h"

namespace engine {
namespace {

TEST(HapticsTest, TheSwitchDecidesWhatReachesTheBackendAndTheListener) {
  testing::TestHost host;
  Haptics& haptics = host.engine().Service<Haptics>();
  std::vector<HapticPattern> heard;
  haptics.SetListener([&](HapticPattern p) { heard.push_back(p); });

  haptics.Play(HapticPattern::Success);
  haptics.Play(HapticPattern::None);  // no vibration, on or off
  haptics.SetEnabled(false);
  haptics.Play(HapticPattern::HeavyImpact);
  // The pattern played while off is dropped and not queued: switching on again does not bring it
  // back, so just the first and last are expected.
  haptics.SetEnabled(true);
  haptics.Play(HapticPattern::Failure);

  ASSERT_NE(haptics.silent(), nullptr) << "silent until the host gives a device";
  const std::vector<HapticPattern> expected{HapticPattern::Success, HapticPattern::Failure};
  EXPECT_EQ(haptics.silent()->played(), expected);
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(HapticPatternName(HapticPattern::SoftImpact), "soft impact");
}

}  // namespace
}  // namespace engine
