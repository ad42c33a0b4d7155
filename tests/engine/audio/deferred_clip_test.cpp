/*
 * Checks that a deferred clip puts off making its samples until something reads them. The clip
 * knows its length from the start, so a silent system can time a sound without rendering it, while
 * a recording has to have the samples. Each test counts calls to the render function.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"
#include "engine/testing/TempFolder.h"

namespace engine {
namespace {

// A clip of `count` samples of 0.5 that counts how often it was made.
std::shared_ptr<AudioClip> Counted(size_t count, int& renders, size_t renderedSize) {
  // The counter is captured by reference, so it has to outlive the clip. The declared count and
  // the size rendered are separate so that they can disagree.
  return AudioClip::Deferred("counted", count, 48000, [&renders, renderedSize] {
    ++renders;
    return std::vector<float>(renderedSize, 0.5f);
  });
}

TEST(DeferredClipTest, IsMadeOnceOnFirstReadAndKeepsItsLength) {
  struct Case {
    size_t declared, rendered;
  };
  // An exact render, one 40 samples short that gets padded, and one 40 too long that gets cut.
  for (Case c : {Case{100, 100}, Case{100, 60}, Case{100, 140}}) {
    int renders = 0;
    auto clip = Counted(c.declared, renders, c.rendered);
    EXPECT_FALSE(clip->rendered());
    EXPECT_EQ(clip->sampleCount(), c.declared);
    EXPECT_EQ(renders, 0) << "knowing the length costs nothing";
    // The first read renders. The second must reuse the result, which the count of one confirms.
    ASSERT_EQ(clip->samples().size(), c.declared);
    EXPECT_EQ(clip->samples().size(), c.declared);
    EXPECT_EQ(renders, 1);
    EXPECT_TRUE(clip->rendered());
    // Padding past what was made is silence.
    if (c.rendered < c.declared) {
      EXPECT_EQ(clip->samples().back(), 0.0f);
    }
  }
}

TEST(DeferredClipTest, SilentRunsNeverMakeTheSoundsTheyPlay) {
  int renders = 0;
  // 4800 samples at 48000 a second last 0.1 s, so the clip still plays after 0.05 s and has ended
  // by 0.15 s.
  auto clip = Counted(4800, renders, 4800);
  AudioOptions options;
  options.useDevice = false;
  AudioSystem audio(options);
  VoiceHandle voice = audio.Play(clip);
  EXPECT_TRUE(audio.IsPlaying(voice));
  audio.Update(0.05);
  EXPECT_TRUE(audio.IsPlaying(voice));
  audio.Update(0.1);
  EXPECT_FALSE(audio.IsPlaying(voice)) << "the voice ends by the clip's length alone";
  EXPECT_EQ(renders, 0);
}

TEST(DeferredClipTest, ARecordingMakesTheSoundWhenItMixesIt) {
  int renders = 0;
  auto clip = Counted(4800, renders, 4800);
  const engine::testing::TempFolder temp("pourfall-deferred-clip");
  const auto path = temp / "clip.wav";
  {
    // The inner scope destroys the system, which has the file path, before the temporary folder
    // object goes.
    AudioOptions options;
    options.recordTo = path;
    AudioSystem audio(options);
    audio.Play(clip);
    audio.Update(0.2);
    EXPECT_EQ(renders, 1);
    EXPECT_TRUE(audio.FinishRecording());
  }
}

}  // namespace
}  // namespace engine
