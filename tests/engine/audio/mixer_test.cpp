/*
 * Checks the mixer by arithmetic: clips with known sample values are played, frames are mixed into
 * a buffer, and the output is compared with numbers worked out by hand. The tests move playback on
 * by asking for a chosen number of frames, so they know which sample a voice reads next. Handles
 * returned by Play are then used to change, stop or query voices. The last two tests give up that
 * lockstep: one mixes on a second thread, the other interleaves game frames with device buffers.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kRate = 48000;

// s[i] = i / 1000: linear interpolation on it is exact, so any resampling
// error shows as a wrong value rather than a rounding difference.
std::shared_ptr<AudioClip> Ramp(size_t n, int rate = kRate) {
  std::vector<float> s(n);
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<float>(i) / 1000;
  return AudioClip::Create("ramp", std::move(s), rate);
}

std::shared_ptr<AudioClip> Constant(float value, size_t n = 1000) {
  return AudioClip::Create("constant", std::vector<float>(n, value), kRate);
}

class AudioMixerTest : public ::testing::Test {
 protected:
  // Mixes `frames` frames and returns the left channel, checking the right matches it.
  std::vector<float> Render(int frames) {
    std::vector<float> stereo(static_cast<size_t>(frames) * 2, 123.0f);  // Mix must overwrite
    mixer.Mix(stereo.data(), frames);
    std::vector<float> left(static_cast<size_t>(frames));
    for (int f = 0; f < frames; ++f) {
      left[static_cast<size_t>(f)] = stereo[2 * static_cast<size_t>(f)];
      // EXPECT rather than ASSERT, because the fatal macros need a function that returns void. The
      // comparison is exact: both channels must hold the same float.
      EXPECT_EQ(stereo[2 * static_cast<size_t>(f)], stereo[2 * static_cast<size_t>(f) + 1]) << "frame " << f;
    }
    return left;
  }

  // Four voices are enough for the tests that sum two. The threaded test runs out of them on
  // purpose.
  Mixer mixer{kRate, 4};
};

struct RateCase {
  const char* name;
  int clipRate;
  float pitch;
  // Equals pitch * clipRate / kRate, written out by hand so the test doesn't reuse the mixer's
  // formula. For HalfRateClipOctaveUp that is 2 * 24000 / 48000 = 1.
  double step;  // clip samples per output frame
};
// GoogleTest finds this by argument-dependent lookup, so a failing case prints its name instead of
// the struct's raw bytes.
void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

class AudioMixerRateTest : public AudioMixerTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(AudioMixerRateTest, ResamplesByPitchAndClipRate) {
  const RateCase& c = GetParam();
  // At the largest step, 2, frame 63 reads sample 126, so 400 samples cannot run out within the 64
  // frames.
  mixer.Play(Ramp(400, c.clipRate), {.pitch = c.pitch});
  std::vector<float> out = Render(64);
  for (int f = 0; f < 64; ++f) {
    // On the ramp the value tells the position: with a step of 1.25, frame 3 stands at 3.75 and
    // must give 0.00375, three quarters of the way between samples 3 and 4.
    EXPECT_NEAR(out[static_cast<size_t>(f)], f * c.step / 1000, 1e-6) << "frame " << f;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioMixerRateTest,
                         ::testing::Values(RateCase{"Unchanged", kRate, 1, 1}, RateCase{"OctaveUp", kRate, 2, 2},
                                           RateCase{"OctaveDownInterpolates", kRate, 0.5f, 0.5},
                                           RateCase{"FractionalStep", kRate, 1.25f, 1.25},
                                           RateCase{"HalfRateClip", kRate / 2, 1, 0.5},
                                           RateCase{"HalfRateClipOctaveUp", kRate / 2, 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioMixerTest, PitchTwoEndsInHalfTheFrames) {
  // At two samples a frame, 49 frames bring the position to 98, still inside the clip. Frame 50
  // reads sample 98 and moves on to 100, the end.
  VoiceHandle v = mixer.Play(Ramp(100), {.pitch = 2});
  Render(49);
  EXPECT_TRUE(mixer.IsPlaying(v));
  Render(1);
  EXPECT_FALSE(mixer.IsPlaying(v));
}

TEST_F(AudioMixerTest, VoiceAndMasterVolumeScale) {
  mixer.Play(Constant(0.8f), {.volume = 0.5f});
  // The factors multiply: 0.8 * 0.5 is 0.4, and a master volume of 0.5 halves that to 0.2.
  EXPECT_FLOAT_EQ(Render(8)[7], 0.4f);
  mixer.SetMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(Render(8)[7], 0.2f);
  mixer.SetMasterVolume(3);  // clamped to 1
  EXPECT_FLOAT_EQ(Render(8)[7], 0.4f);
  mixer.SetMasterVolume(0);
  EXPECT_FLOAT_EQ(Render(8)[7], 0.0f);
}

TEST_F(AudioMixerTest, VolumeAndPitchChangeWhilePlaying) {
  VoiceHandle v = mixer.Play(Ramp(1000));
  Render(10);  // next frame reads sample 10
  mixer.SetVolume(v, 0.5f);
  mixer.SetPitch(v, 2);
  std::vector<float> out = Render(3);
  // The new pitch applies from the current position, not from the start of the clip: the frames
  // read samples 10, 12 and 14, each at half volume.
  EXPECT_NEAR(out[0], 0.5f * 0.010f, 1e-6);
  EXPECT_NEAR(out[1], 0.5f * 0.012f, 1e-6);
  EXPECT_NEAR(out[2], 0.5f * 0.014f, 1e-6);
}

TEST_F(AudioMixerTest, LoopWrapsAndKeepsPlaying) {
  VoiceHandle v = mixer.Play(AudioClip::Create("four", {0.1f, 0.2f, 0.3f, 0.4f}, kRate), {.loop = true});
  // Ten frames over four samples are two and a half laps, so the wrap is crossed twice.
  std::vector<float> out = Render(10);
  const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f};
  for (int f = 0; f < 10; ++f) EXPECT_FLOAT_EQ(out[static_cast<size_t>(f)], expected[f]) << "frame " << f;
  EXPECT_TRUE(mixer.IsPlaying(v));
}

TEST_F(AudioMixerTest, LoopInterpolatesAcrossTheSeam) {
  // At pitch 1.75 positions run 0, 1.75, 3.5, 5.25 -> 1.25, 3, 4.75 -> 0.75:
  // 3.5 lies between the last sample and the first.
  mixer.Play(AudioClip::Create("four", {0.1f, 0.2f, 0.3f, 0.4f}, kRate), {.pitch = 1.75f, .loop = true});
  std::vector<float> out = Render(6);
  // Position 3.5 is halfway from 0.4 back to 0.1, hence 0.25. Holding the last sample there would
  // give 0.4, and fading towards silence 0.2.
  const float expected[] = {0.1f, 0.275f, 0.25f, 0.225f, 0.4f, 0.175f};
  for (int f = 0; f < 6; ++f) EXPECT_FLOAT_EQ(out[static_cast<size_t>(f)], expected[f]) << "frame " << f;
}

TEST_F(AudioMixerTest, OneShotStopsAtItsEndAndLeavesSilence) {
  // The 100 samples are split 60 and 40 over two renders, so the clip ends in the middle of the
  // second buffer, at index 39.
  VoiceHandle v = mixer.Play(Constant(0.5f, 100));
  std::vector<float> out = Render(60);
  EXPECT_TRUE(mixer.IsPlaying(v));
  out = Render(60);
  EXPECT_FALSE(mixer.IsPlaying(v));
  EXPECT_FLOAT_EQ(out[39], 0.5f) << "sample 99 is the last";
  // Compared exactly: after the end the mixer must write zeros, or the 123 that Render fills in
  // would show.
  for (int f = 40; f < 60; ++f) EXPECT_EQ(out[static_cast<size_t>(f)], 0.0f) << "frame " << f;
  EXPECT_EQ(mixer.playingCount(), 0);
}

TEST_F(AudioMixerTest, VoicesSumAndTheSumIsClamped) {
  mixer.Play(Constant(0.3f));
  mixer.Play(Constant(0.4f));
  EXPECT_FLOAT_EQ(Render(4)[3], 0.7f);

  mixer.StopAll();
  // Lets the stopped voices fade out, so that the next sum holds the two new ones alone. The old
  // clips have 1000 samples, four of them played, so they could not last longer than this anyway.
  Render(1000);
  mixer.Play(Constant(0.8f));
  mixer.Play(Constant(0.7f));
  // The plain sum is 1.5, and the negative pair below gives -1.5. Both limits need a test of their
  // own.
  EXPECT_FLOAT_EQ(Render(4)[3], 1.0f);

  mixer.StopAll();
  Render(1000);
  mixer.Play(Constant(-0.8f));
  mixer.Play(Constant(-0.7f));
  EXPECT_FLOAT_EQ(Render(4)[3], -1.0f);
}

TEST_F(AudioMixerTest, StopEndsAtOnceButFadesWithoutAJump) {
  // One second of sound, so the clip's own end cannot be mistaken for the effect of Stop.
  VoiceHandle v = mixer.Play(Constant(0.5f, 48000));
  Render(10);
  mixer.Stop(v);
  // The handle reports the voice as ended before another frame is mixed, although its fade is
  // still to be heard.
  EXPECT_FALSE(mixer.IsPlaying(v));
  // The cast drops a fraction of a frame. The ten extra frames below cover that and must end in
  // silence.
  const int fade = static_cast<int>(Mixer::kStopFadeSeconds * kRate);
  std::vector<float> out = Render(fade + 10);
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  // The level may hold or fall but not rise, and each drop stays under 0.01. From 0.5 down to 0
  // that takes more than 50 frames, which rules out a cut that would click.
  for (int f = 1; f < fade + 10; ++f) {
    EXPECT_LE(out[static_cast<size_t>(f)], out[static_cast<size_t>(f) - 1]) << "frame " << f;
    EXPECT_LT(out[static_cast<size_t>(f) - 1] - out[static_cast<size_t>(f)], 0.01f) << "frame " << f;
  }
  EXPECT_EQ(out.back(), 0.0f);
}

TEST_F(AudioMixerTest, StaleHandleDoesNotReachTheVoiceThatReusedItsSlot) {
  // With a single voice the second sound has no other slot to take, which forces the reuse under
  // test.
  Mixer one(kRate, 1);
  VoiceHandle first = one.Play(Constant(0.5f, 10));
  std::vector<float> buffer(40);
  // Twenty stereo frames fill the 40 floats and outlast the 10-sample clip, so the slot is free
  // again.
  one.Mix(buffer.data(), 20);
  ASSERT_FALSE(one.IsPlaying(first));

  VoiceHandle second = one.Play(Constant(0.5f, 100));
  // Without a shared slot the rest would pass trivially. The old handle has to be told apart by
  // something other than its slot.
  ASSERT_EQ(second.slot, first.slot);
  EXPECT_FALSE(one.IsPlaying(first));
  one.Stop(first);
  // If this reached the new voice, the frame mixed below would be 0 instead of 0.5.
  one.SetVolume(first, 0);
  EXPECT_TRUE(one.IsPlaying(second));
  one.Mix(buffer.data(), 1);
  EXPECT_FLOAT_EQ(buffer[0], 0.5f);
}

TEST_F(AudioMixerTest, FullMixerGivesUpTheOldestOneShotAndWarnsOnce) {
  LogCapture log;
  Mixer two(kRate, 2);
  // The loop and the first one-shot fill both slots, so the two later sounds each have to push out
  // a voice.
  VoiceHandle music = two.Play(Constant(0.1f), {.loop = true});
  VoiceHandle first = two.Play(Constant(0.1f));
  VoiceHandle second = two.Play(Constant(0.1f));
  EXPECT_TRUE(two.IsPlaying(music)) << "the loop started first but is not a one-shot";
  EXPECT_FALSE(two.IsPlaying(first));
  EXPECT_TRUE(two.IsPlaying(second));
  VoiceHandle third = two.Play(Constant(0.1f));
  EXPECT_TRUE(two.IsPlaying(third));
  EXPECT_FALSE(two.IsPlaying(second));
  // Two voices were given up by now, but the warning is not repeated for the second.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(AudioMixerTest, NothingToPlayGivesAnEmptyHandle) {
  EXPECT_FALSE(mixer.Play(nullptr));
  // Looping is asked for on purpose: a loop with no samples has no length to wrap by, so it must
  // be turned away before it gets a voice.
  EXPECT_FALSE(mixer.Play(AudioClip::Create("empty", {}, kRate), {.loop = true}));
  EXPECT_EQ(mixer.playingCount(), 0);
  EXPECT_EQ(Render(4)[0], 0.0f);
}

TEST_F(AudioMixerTest, AdvanceMovesVoicesOnAndCarriesFractionsOfAFrame) {
  // 1000 Hz makes a 1/60 s frame 16.67 mixer frames: dropping the fraction
  // would leave a 1 s clip playing for 62.5 frames instead of 60.
  Mixer slow(1000, 4);
  VoiceHandle v = slow.Play(AudioClip::Create("second", std::vector<float>(1000, 0.1f), 1000));
  VoiceHandle looped = slow.Play(AudioClip::Create("loop", std::vector<float>(300, 0.1f), 1000), {.loop = true});
  // After 59 steps the clip has played 983.3 of its 1000 samples. The 300-sample loop has wrapped
  // three times by then.
  for (int i = 0; i < 59; ++i) slow.Advance(1.0 / 60);
  EXPECT_TRUE(slow.IsPlaying(v));
  slow.Advance(1.0 / 60);
  // Sixty steps come to 1000 frames only up to floating-point rounding, so one more gives a
  // margin. With fractions dropped, 61 steps of 16 would reach just 976 and the voice would still
  // play.
  slow.Advance(1.0 / 60);
  EXPECT_FALSE(slow.IsPlaying(v));
  EXPECT_TRUE(slow.IsPlaying(looped));
  slow.Advance(-1);  // ignored
  slow.Collect();
  EXPECT_EQ(slow.playingCount(), 1);
}

// The device thread mixes while the game thread starts, changes and stops
// sounds; every buffer stays in range and nothing is torn or freed under it.
TEST_F(AudioMixerTest, MixingOnAnotherThreadWhileTheGameChangesVoices) {
  LogCapture log;  // the four voices run out
  std::atomic<bool> done{false};
  // Counted on the device thread and checked after the join, which keeps the assertion itself on
  // the test thread.
  std::atomic<int> outOfRange{0};
  std::thread device([&] {
    std::vector<float> buffer(256 * 2);
    while (!done) {
      mixer.Mix(buffer.data(), 256);
      // Written as a negated range test so that NaN counts as out of range too; x < -1 || x > 1
      // would let it pass.
      for (float x : buffer) outOfRange += !(x >= -1 && x <= 1);
    }
  });
  // Clips have 64 to 263 samples and pitches run from 0.5 to 2, so a one-shot lasts from 32 to 526
  // frames: some end inside a 256-frame buffer, others span several.
  for (int i = 0; i < 2000; ++i) {
    // A fresh clip each time, so a freed clip would be read if the mixer let go too early.
    VoiceHandle v = mixer.Play(Constant(0.9f, 64 + i % 200), {.pitch = 0.5f + (i % 7) * 0.25f, .loop = i % 3 == 0});
    // The device thread may have played the clip to its end by now, so this and Stop also exercise
    // handles that have just gone stale.
    mixer.SetVolume(v, 0.7f);
    if (i % 2 == 0) mixer.Stop(v);
    mixer.Collect();
  }
  // The thread uses the buffer count and the mixer by reference, so it has to be told to finish
  // and joined before they go out of scope.
  done = true;
  device.join();
  EXPECT_EQ(outOfRange, 0);
}

// The stream the device callback hears while the game runs frames of uneven
// length between its buffers, starting pops over a held note: no buffer is
// dropped or left unfilled, so no run of exact zeros appears inside the sound.
TEST(AudioMixStreamTest, DeviceBuffersOfASoundHaveNoGapsWhateverTheFrameLengths) {
  Mixer mixer(kRate, Mixer::kDefaultVoices);
  Tone hum;
  hum.frequency = 220;
  hum.seconds = 2;
  hum.decay = 0.5f;
  Tone pop;
  pop.frequency = 620;
  pop.glideTo = 300;
  pop.seconds = 0.16f;
  pop.decay = 22;
  pop.noise = 0.12f;
  const auto popClip = MakeClip("pop", pop);
  mixer.Play(MakeClip("hum", hum));

  constexpr int kBufferFrames = 512;
  // A 512-frame buffer lasts 10.7 ms. A step of 1/144 s is shorter than that, while 0.05 s spans
  // more than four buffers between two game frames.
  const double steps[] = {1.0 / 60, 1.0 / 30, 1.0 / 144, 0.05, 1.0 / 90};
  std::vector<uint8_t> buffer(kBufferFrames * Mixer::kChannels * sizeof(float));
  std::vector<float> heard;
  double gameTime = 0, deviceTime = 0;
  // Two clocks run side by side and the one that is behind takes the next turn. On a tie the game
  // goes first, so its first frame comes before the first buffer.
  for (int frame = 0; deviceTime < 2.0;) {
    if (gameTime <= deviceTime) {
      // Pitches from 0.92 to 1.06 give the pops different lengths, so their ends fall at varying
      // places in the buffers.
      if (frame % 3 == 0) mixer.Play(popClip, {.volume = 0.7f, .pitch = 0.92f + 0.02f * static_cast<float>(frame % 8)});
      mixer.Collect();
      gameTime += steps[frame++ % 5];
    } else {
      FillDeviceBuffer(mixer, buffer.data(), static_cast<int>(buffer.size()));
      const auto* stereo = reinterpret_cast<const float*>(buffer.data());
      // Absolute values are added so that opposite channels cannot cancel: the result is 0 just
      // when both are 0.
      for (int f = 0; f < kBufferFrames; ++f) heard.push_back(std::fabs(stereo[2 * f]) + std::fabs(stereo[2 * f + 1]));
      deviceTime += static_cast<double>(kBufferFrames) / kRate;
    }
  }
  // Silence before the first and after the last audible frame is cut off, as it is not a gap. For
  // a silent stream both meet and the length check below fails.
  size_t first = 0, last = heard.size();
  while (first < last && heard[first] == 0) ++first;
  while (last > first && heard[last - 1] == 0) --last;
  ASSERT_GT(last - first, static_cast<size_t>(1.9 * kRate)) << "the note plays to its end";
  size_t longest = 0;
  for (size_t i = first, run = 0; i < last; ++i) {
    run = heard[i] == 0 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  // These are float samples, not rounded to 16 bits as in a recorded file, so not even a single
  // zero frame is accepted.
  EXPECT_EQ(longest, 0u);
}

}  // namespace
}  // namespace engine
