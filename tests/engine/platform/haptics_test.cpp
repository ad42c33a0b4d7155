/*
 * Plays patterns through the Haptics service and checks what reaches its listener and the silent
 * backend. The enabled switch must gate both alike, and the backend must keep a bounded history
 * while the listener still hears everything.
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
  // The heavy impact played while off must be dropped, not held back and delivered now.
  haptics.SetEnabled(true);
  haptics.Play(HapticPattern::Failure);

  // Must be an ASSERT, as the pointer is dereferenced below.
  ASSERT_NE(haptics.silent(), nullptr) << "silent until the host gives a device";
  const std::vector<HapticPattern> expected{HapticPattern::Success, HapticPattern::Failure};
  EXPECT_EQ(haptics.silent()->played(), expected);
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(HapticPatternName(HapticPattern::SoftImpact), "soft impact");
}

TEST(HapticsTest, ALongRunRemembersOnlyItsLastVibrations) {
  testing::TestHost host;
  Haptics& haptics = host.engine().Service<Haptics>();
  size_t heard = 0;
  haptics.SetListener([&](HapticPattern) { ++heard; });
  // A bot's night of attempts: two pops and an ending each.
  const std::vector<HapticPattern> attempt{HapticPattern::LightImpact, HapticPattern::LightImpact,
                                           HapticPattern::Failure};
  // 20000 attempts of three patterns, plus the final success, make the 60001 expected below.
  for (int i = 0; i < 20000; ++i) {
    for (HapticPattern p : attempt) haptics.Play(p);
  }
  haptics.Play(HapticPattern::Success);

  EXPECT_EQ(heard, 60001u) << "the listener (--log-haptics) hears every one";
  const std::vector<HapticPattern>& played = haptics.silent()->played();
  ASSERT_EQ(played.size(), SilentHaptics::kRemembered);
  EXPECT_EQ(played.back(), HapticPattern::Success);
  // The last attempt ended in Failure just before the closing Success, so this pair shows the
  // order.
  EXPECT_EQ(played[played.size() - 2], HapticPattern::Failure) << "oldest first, the newest last";
}

}  // namespace
}  // namespace engine
