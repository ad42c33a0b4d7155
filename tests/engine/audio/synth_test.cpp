/*
 * Renders synthesised tones and measures the samples: size, peak, edges and frequency. The tone
 * tests go through RenderTone with a table of Tone settings that includes extreme ones, such as
 * too much gain or a pitch above half the sample rate. Frequency is estimated from sign changes,
 * so no spectrum is needed. The remaining tests cover seeded noise, clip creation and the helpers
 * that mix parts, limit the peak and fade the edges.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"

namespace engine {
namespace {

constexpr int kRate = 48000;

// Looks at samples from `from` up to but not including `to`, which must lie within s. An empty
// range gives 0.
float Peak(const std::vector<float>& s, size_t from, size_t to) {
  float most = 0;
  for (size_t i = from; i < to; ++i) most = std::max(most, std::fabs(s[i]));
  return most;
}

// Frequency from sign changes between two times in seconds.
double MeasuredHz(const std::vector<float>& s, double from, double to) {
  const size_t a = static_cast<size_t>(from * kRate), b = static_cast<size_t>(to * kRate);
  int crossings = 0;
  for (size_t i = a + 1; i < b; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
  // A wave changes sign twice per cycle: 440 Hz over 0.1 s gives about 88 changes, and 88 / 0.2 is
  // 440.
  return crossings / (2 * (to - from));
}

struct ToneCase {
  const char* name;
  Tone tone;
};
void PrintTo(const ToneCase& c, std::ostream* os) { *os << c.name; }

class AudioSynthEdgeTest : public ::testing::TestWithParam<ToneCase> {};

TEST_P(AudioSynthEdgeTest, StartsAndEndsQuietlyAndPeaksBelowOne) {
  const Tone& tone = GetParam().tone;
  std::vector<float> s = RenderTone(tone, kRate);
  // The length is rounded, not cut: 0.12f is not exactly 0.12, and truncating the product could
  // lose a sample of the 5760.
  ASSERT_EQ(s.size(), static_cast<size_t>(std::lround(tone.seconds * kRate)));
  const float peak = Peak(s, 0, s.size());
  EXPECT_LE(peak, kSafePeak);
  // A lower bound as well, because a renderer that returns silence would pass the other checks
  // here.
  EXPECT_GT(peak, 0.05f) << "audible";
  EXPECT_LT(std::fabs(s.front()), 1e-3f);
  EXPECT_LT(std::fabs(s.back()), 1e-3f);
  // The first and last half millisecond rise from and fall to silence.
  const size_t edge = kRate / 2000;
  // The edge is 24 samples, half a millisecond at 48 kHz. Within it the level may not reach a
  // quarter of the tone's own peak, so quiet and loud tones are judged alike.
  EXPECT_LT(Peak(s, 0, edge), 0.25f * peak);
  EXPECT_LT(Peak(s, s.size() - edge, s.size()), 0.25f * peak);
}

// Plain runs on Tone's defaults, and the other cases change the named fields alone. AboveNyquist
// lies wholly above 24000 Hz, half the rate, and still has to come out audible and within the peak
// limit.
INSTANTIATE_TEST_SUITE_P(
    Tones, AudioSynthEdgeTest,
    ::testing::Values(ToneCase{"Plain", {}}, ToneCase{"Glide", {.frequency = 300, .glideTo = 900}},
                      ToneCase{"Triangle", {.frequency = 220, .triangle = 1}},
                      ToneCase{"Pop",
                               {.frequency = 600, .glideTo = 1400, .seconds = 0.12f, .decay = 25, .noise = 0.6f}},
                      // Still at full level at its end: only the edge fade keeps it from clicking.
                      ToneCase{"Held", {.seconds = 0.5f, .decay = 0, .gain = 0.9f}},
                      // No attack: only the edge fade keeps the start from clicking.
                      ToneCase{"Instant", {.frequency = 2000, .attack = 0, .gain = 0.8f}},
                      ToneCase{"TooLoud", {.triangle = 0.5f, .noise = 1, .gain = 1.6f}},
                      ToneCase{"AboveNyquist", {.frequency = 30000, .glideTo = 40000}}),
    [](const auto& info) { return std::string(info.param.name); });

struct GlideCase {
  const char* name;
  float from, to;  // Hz
};
void PrintTo(const GlideCase& c, std::ostream* os) { *os << c.name; }

class AudioSynthGlideTest : public ::testing::TestWithParam<GlideCase> {};

TEST_P(AudioSynthGlideTest, FrequencyRunsFromStartToEnd) {
  const GlideCase& c = GetParam();
  // No decay, so the sign changes in the last window come from a wave at full strength. The
  // windows need the tone to last a full second.
  std::vector<float> s = RenderTone({.frequency = c.from, .glideTo = c.to, .seconds = 1, .decay = 0}, kRate);
  // Windows of 0.1 s at either end; their mean frequency is within 7% of the end's.
  EXPECT_NEAR(MeasuredHz(s, 0.0, 0.1), c.from, c.from * 0.07);
  // In a 0.1 s window one sign change is worth 5 Hz. The narrowest tolerance, 7% of 200 Hz, is 14
  // Hz and so leaves room for two.
  EXPECT_NEAR(MeasuredHz(s, 0.9, 1.0), c.to, c.to * 0.07);
}

INSTANTIATE_TEST_SUITE_P(Glides, AudioSynthGlideTest,
                         ::testing::Values(GlideCase{"Held", 440, 440}, GlideCase{"Up", 200, 800},
                                           GlideCase{"Down", 900, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioSynthTest, NoiseRepeatsForTheSameSeed) {
  Tone pop{.seconds = 0.1f, .noise = 0.8f};
  // Exact equality of whole vectors: the noise must depend on the seed alone and not on state left
  // by an earlier call.
  EXPECT_EQ(RenderTone(pop), RenderTone(pop));
  Tone other = pop;
  other.seed = 2;
  EXPECT_NE(RenderTone(pop), RenderTone(other));
}

TEST(AudioSynthTest, MakeClipKeepsNameAndRate) {
  auto clip = MakeClip("chime", {.seconds = 0.2f}, 22050);
  EXPECT_EQ(clip->name(), "chime");
  EXPECT_EQ(clip->sampleRate(), 22050);
  // 0.2 s at 22050 Hz is 4410 samples. Working out the length with another rate would show at
  // once: at 48000 it would be 0.09 s.
  EXPECT_NEAR(clip->length(), 0.2, 1e-4);
}

TEST(AudioSynthTest, PartsMixIntoOneSoundThatIsLimitedAndFaded) {
  std::vector<float> sound{0.5f, 0.5f};
  // Adds the part from sample 1 on, at gain 2, so each 0.5 counts as 1. Sample 1 becomes 0.5 + 1 =
  // 1.5, and the vector grows from two to four samples to hold the rest.
  MixInto(sound, {0.5f, 0.5f, 0.5f}, 1, 2);
  EXPECT_EQ(sound, (std::vector<float>{0.5f, 1.5f, 1.0f, 1.0f}));

  // The peak of 1.5 sets one factor for the whole sound, 0.9 / 1.5 = 0.6, which takes 0.5 to 0.3
  // and keeps the shape.
  LimitPeak(sound, 0.9f);
  EXPECT_FLOAT_EQ(sound[1], 0.9f);
  EXPECT_FLOAT_EQ(sound[0], 0.3f) << "scaled alike";
  std::vector<float> quiet{0.1f, -0.2f};
  LimitPeak(quiet, 0.9f);
  EXPECT_EQ(quiet, (std::vector<float>{0.1f, -0.2f})) << "never scaled up";

  std::vector<float> tiny{0.7f, 0.7f, 0.7f};
  // 0.01 s is 480 samples for a sound of three. The fade has to fit itself to the clip without
  // indexing outside it.
  FadeEdges(tiny, kRate, 0.01f);  // longer than the clip
  EXPECT_EQ(tiny.front(), 0.0f);
  EXPECT_EQ(tiny.back(), 0.0f);
}

}  // namespace
}  // namespace engine
