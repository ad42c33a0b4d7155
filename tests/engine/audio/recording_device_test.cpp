/*
 * Records the engine's sound to a WAV file while a test host runs frames of chosen lengths, then
 * reads the file back and checks it. AudioSystem is added to the host's engine with a path to
 * record to, sounds are played between frames, and FinishRecording ends the file and reports
 * whether it was written. After that, the tests parse the bytes themselves and compare length,
 * start, level and gaps with the summed frame times. The last group points the recorder at paths
 * that cannot be written and follows the error to the caller.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/testing/TestHost.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::TestHost;

constexpr int kRate = 48000;

// Stays at zero rate and channels with no samples when the file is too short to hold a header.
struct Wav {
  int rate = 0;
  int channels = 0;
  std::vector<int16_t> samples;  // interleaved
  // The check for zero channels keeps that empty result from dividing by zero.
  size_t frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// Reads four bytes, lowest first, as WAV stores them: 80 BB 00 00 gives 0xBB80, which is 48000.
// The caller makes sure that at + 4 lies within the string.
uint32_t U32(const std::string& b, size_t at) {
  uint32_t v = 0;
  // The cast to unsigned matters: where char is signed, 0x80 would widen to 0xFFFFFF80 and set the
  // upper bits.
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
  return v;
}

// The 44-byte header the recorder writes, checked against the file's size.
Wav ReadWav(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Wav w;
  EXPECT_GE(b.size(), 44u);
  // ASSERT cannot be used in a function that returns a value, so the failure is noted above and
  // the header reads past the end are avoided here.
  if (b.size() < 44) return w;
  EXPECT_EQ(b.substr(0, 4), "RIFF");
  // The RIFF size leaves out the tag and the size field itself, 8 bytes. The data size leaves out
  // the whole header.
  EXPECT_EQ(U32(b, 4), b.size() - 8);
  EXPECT_EQ(U32(b, 40), b.size() - 44) << "data size";
  // The channel count is two bytes wide. Reading four also takes in the lower half of the rate
  // that follows, which the mask removes.
  w.channels = static_cast<int>(U32(b, 22) & 0xffff);
  w.rate = static_cast<int>(U32(b, 24));
  w.samples.resize((b.size() - 44) / 2);
  for (size_t i = 0; i < w.samples.size(); ++i) {
    // Low byte first: 00 40 gives 0x4000, or 16384. The outer cast turns values from 0x8000 up
    // into negative ones, so FF FF becomes -1.
    w.samples[i] = static_cast<int16_t>(static_cast<uint8_t>(b[44 + 2 * i]) | static_cast<uint8_t>(b[45 + 2 * i]) << 8);
  }
  return w;
}

// The longest run of frames that are exactly 0 in every channel, between the
// first and the last frame that is not.
size_t LongestSilenceInside(const Wav& w) {
  // Indexes two samples per frame, so it holds for stereo data.
  auto quiet = [&](size_t f) { return w.samples[2 * f] == 0 && w.samples[2 * f + 1] == 0; };
  size_t first = 0, last = w.frames();
  while (first < last && quiet(first)) ++first;
  while (last > first && quiet(last - 1)) --last;
  size_t longest = 0, run = 0;
  // A file that is silent throughout leaves first equal to last, so the loop is skipped and the
  // answer is 0.
  for (size_t f = first; f < last; ++f) {
    run = quiet(f) ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

class RecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("pourfall-recording-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted run may have left, so an old file cannot pass for a new one. The
    // name of a parameterised test contains a slash, hence create_directories for the nested path.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
};

struct FrameCase {
  const char* name;
  std::vector<double> steps;  // frame lengths, cycled
  int frames;
};
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class RecordingLengthTest : public RecordingTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(RecordingLengthTest, FileIsAsLongAsTheFramesPlayedWithTheSoundWhereItStarted) {
  const FrameCase& c = GetParam();
  const fs::path file = dir / "mix.wav";
  double total = 0, startedAt = 0;
  {
    // The host has a scope of its own, so the engine and its services are gone before the file is
    // read.
    TestHost host;
    AudioSystem& audio = host.engine().AddService(std::make_unique<AudioSystem>(AudioOptions{.recordTo = file}));
    ASSERT_EQ(audio.recordingError(), "");
    EXPECT_TRUE(audio.silent());
    const auto clip = AudioClip::Create("beep", std::vector<float>(4800, 0.5f));  // 0.1 s
    for (int i = 0; i < c.frames; ++i) {
      // The sound is played before frame 10 runs, so startedAt holds the time of the ten frames
      // before it. At 60 Hz that is 1/6 s, or sample frame 8000.
      if (i == 10) {
        audio.Play(clip);
        startedAt = total;
      }
      const double dt = c.steps[static_cast<size_t>(i) % c.steps.size()];
      host.Frames(1, dt);
      total += dt;
    }
    EXPECT_TRUE(audio.FinishRecording()) << audio.recordingError();
  }
  const Wav w = ReadWav(file);
  EXPECT_EQ(w.rate, kRate);
  EXPECT_EQ(w.channels, 2);
  // Rounded once over the whole run: no frame's rounding adds up.
  EXPECT_EQ(w.frames(), static_cast<size_t>(std::llround(total * kRate)));
  EXPECT_LE(std::fabs(static_cast<double>(w.frames()) - total * kRate), 1.0);

  size_t first = 0;
  while (first < w.frames() && w.samples[2 * first] == 0) ++first;
  // For OddStep this is 10 * 0.0131 * 48000 = 6288.
  EXPECT_EQ(first, static_cast<size_t>(std::llround(startedAt * kRate))) << "the sound starts where it was played";
  size_t loud = 0;
  // Half of full scale is 16384 in 16 bits. Counting exact matches shows samples that were lost,
  // repeated or mixed at another level, since each would change the count from 4800.
  for (size_t f = 0; f < w.frames(); ++f) loud += w.samples[2 * f] == 16384 && w.samples[2 * f + 1] == 16384;
  EXPECT_EQ(loud, 4800u) << "all of the sound, at its level, in both channels";
}

INSTANTIATE_TEST_SUITE_P(Frames, RecordingLengthTest,
                         ::testing::Values(FrameCase{"At60Hz", {1.0 / 60}, 600},
                                           FrameCase{"At144Hz", {1.0 / 144}, 1000}, FrameCase{"OddStep", {0.0131}, 777},
                                           FrameCase{"Uneven", {1.0 / 60, 1.0 / 30, 1.0 / 144, 0.05, 0.0003}, 400}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordingTest, ASoundRecordedOverUnevenFramesHasNoGaps) {
  const fs::path file = dir / "mix.wav";
  {
    TestHost host;
    AudioSystem& audio = host.engine().AddService(std::make_unique<AudioSystem>(AudioOptions{.recordTo = file}));
    Tone hum;
    hum.frequency = 330;
    hum.seconds = 2;
    // Without decay the hum keeps its level for the full two seconds, so a gap cannot hide in a
    // faint tail.
    hum.decay = 0;
    hum.gain = 0.4f;
    Tone pop;
    pop.frequency = 620;
    pop.glideTo = 300;
    pop.seconds = 0.16f;
    pop.decay = 22;
    pop.noise = 0.12f;
    audio.Play(MakeClip("hum", hum));
    const auto popClip = MakeClip("pop", pop);
    const double steps[] = {1.0 / 60, 1.0 / 30, 1.0 / 144, 0.05, 1.0 / 90};
    // The 120 frames last 2.83 s, longer than the hum. After it ends the pops still overlap: three
    // frames take at most about 0.09 s, while a pop lasts at least 0.15 s.
    for (int i = 0; i < 120; ++i) {
      if (i % 3 == 0) audio.Play(popClip, {.volume = 0.7f, .pitch = 0.92f + 0.02f * static_cast<float>(i % 8)});
      host.Frames(1, steps[i % 5]);
    }
    ASSERT_TRUE(audio.FinishRecording()) << audio.recordingError();
  }
  // A sine at this level crosses zero within one 16-bit step.
  EXPECT_LE(LongestSilenceInside(ReadWav(file)), 1u);
}

struct WriteFailure {
  const char* name;
  const char* path;  // under the test's folder unless absolute
  // True when the error is known as soon as the service is added, false when it comes out later.
  bool failsAtOnce;
  const char* reason;
};
void PrintTo(const WriteFailure& c, std::ostream* os) { *os << c.name; }

class RecordingFailureTest : public RecordingTest, public ::testing::WithParamInterface<WriteFailure> {};

TEST_P(RecordingFailureTest, WriteErrorsReachTheCallerThroughTheClose) {
  const WriteFailure& c = GetParam();
  const fs::path file = fs::path(c.path).is_absolute() ? fs::path(c.path) : dir / c.path;
  // /dev/full is a Linux device that opens normally and refuses writes for lack of space. Other
  // platforms may not have it.
  if (file == "/dev/full" && !fs::exists(file)) GTEST_SKIP() << "no /dev/full here";
  TestHost host;
  AudioSystem& audio = host.engine().AddService(std::make_unique<AudioSystem>(AudioOptions{.recordTo = file}));
  // An error is expected here exactly when failsAtOnce is set; both sides are negated to compare
  // "no error yet".
  EXPECT_EQ(audio.recordingError().empty(), !c.failsAtOnce);
  audio.Play(AudioClip::Create("beep", std::vector<float>(4800, 0.5f)));
  // Play and the frames run even if the file could not be opened, so a failed recording must not
  // stop the game.
  host.Frames(30);
  EXPECT_FALSE(audio.FinishRecording());
  // The message has to name the file and give the system's reason, not just say that recording
  // failed.
  EXPECT_NE(audio.recordingError().find(file.string()), std::string::npos) << audio.recordingError();
  EXPECT_NE(audio.recordingError().find(c.reason), std::string::npos) << audio.recordingError();
}

INSTANTIATE_TEST_SUITE_P(Paths, RecordingFailureTest,
                         ::testing::Values(WriteFailure{"MissingFolder", "no/such/folder/mix.wav", true,
                                                        "No such file"},
                                           // Buffered writes to a full disk fail only at the flush.
                                           WriteFailure{"FullDisk", "/dev/full", false, "No space left"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
