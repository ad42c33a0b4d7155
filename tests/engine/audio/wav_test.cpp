/*
 * Writes clips to WAV files in a temporary folder, loads them back and compares the samples, rate
 * and length. Sine waves serve as content because their length, level and number of sign changes
 * are known beforehand. The failure test relies on null or false as the result, plus a log entry
 * naming the file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.141592653589793;

// Zero counts as positive, so a sample that is exactly 0 does not add an extra change. Expect two
// per cycle.
int ZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n;
}

std::vector<float> Sine(double hz, int rate, size_t count, float level) {
  std::vector<float> s(count);
  for (size_t i = 0; i < count; ++i) s[i] = level * static_cast<float>(std::sin(2 * kPi * hz * i / rate));
  return s;
}

class AudioWavTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be set before SDL audio starts. The dummy driver needs no sound hardware, so the
    // tests also run on machines without any.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps runs that overlap from deleting each other's files.
    dir = fs::temp_directory_path() / ("pourfall_wav_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
};

TEST_F(AudioWavTest, RoundTripKeepsSamplesWithin16BitPrecision) {
  std::vector<float> samples = Sine(440, 48000, 4800, 0.7f);
  // Extremes, and values past them that must clamp rather than wrap.
  samples.insert(samples.end(), {0.0f, 1.0f, -1.0f, 0.5f, -0.25f, 1e-5f, 1.5f, -2.0f});
  AudioClip clip("tone", samples, 48000);
  ASSERT_TRUE(WriteWav(dir / "tone.wav", clip));

  auto loaded = LoadWav(dir / "tone.wav", 48000);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->name(), "tone");
  EXPECT_EQ(loaded->sampleRate(), 48000);
  ASSERT_EQ(loaded->sampleCount(), samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    // Allows one and a half 16-bit steps: half a step for rounding, and one more because the
    // largest value, 32767, falls one step short of 1.0.
    ASSERT_NEAR(loaded->samples()[i], std::clamp(samples[i], -1.0f, 1.0f), 1.5 / 32768) << "sample " << i;
  }
}

TEST_F(AudioWavTest, LoadingConvertsToTheRequestedRate) {
  // One second of 300 Hz written at 24 kHz must still be one second of 300 Hz.
  ASSERT_TRUE(WriteWav(dir / "low.wav", AudioClip("low", Sine(300, 24000, 24000, 0.5f), 24000)));
  auto loaded = LoadWav(dir / "low.wav", 48000);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->sampleRate(), 48000);
  // 1e-4 s is under five samples, so 24000 samples have to become 48000. Relabelling the rate
  // without converting would give 0.5 s.
  EXPECT_NEAR(loaded->length(), 1.0, 1e-4);
  // Ten milliseconds hold three cycles of 300 Hz, so the peak of 0.5 must turn up among the last
  // 480 samples if the conversion ran to the end.
  float tail = 0;
  for (size_t i = loaded->sampleCount() - 480; i < loaded->sampleCount(); ++i)
    tail = std::max(tail, std::fabs(loaded->samples()[i]));
  EXPECT_GT(tail, 0.45f) << "the last 10 ms are the sound, not silence";
  // Two changes per cycle make 600 in a second. The margin of four is for the ends, where the
  // converter has fewer neighbouring samples.
  EXPECT_NEAR(ZeroCrossings(loaded->samples(), 0, loaded->sampleCount()), 600, 4);
}

TEST_F(AudioWavTest, FailuresAreLoggedNotThrown) {
  LogCapture log;
  EXPECT_EQ(LoadWav(dir / "missing.wav"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "missing.wav"));

  // The temporary stream is destroyed at the end of the statement, which closes the file, so the
  // text is on disk before LoadWav opens it.
  std::ofstream(dir / "junk.wav") << "this is not a sound";
  EXPECT_EQ(LoadWav(dir / "junk.wav"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "junk.wav"));

  // The parent folders were not created, so the file cannot be opened for writing.
  EXPECT_FALSE(WriteWav(dir / "no" / "such" / "folder.wav", AudioClip("x", {0.1f})));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "folder.wav"));
  // One error for each of the three failures: a problem reported twice would fail here.
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

}  // namespace
}  // namespace engine
