/*
 * Drives AudioSource components inside a TestHost engine and checks them from two sides: what the
 * source reports about itself, and what the AudioSystem's mixer and its record of started clips
 * show. The fixture adds a system without a device, so playback moves on as the host runs frames
 * or a test mixes by hand. The tests follow a source from creation through enabling, restarting
 * and changed settings to destruction. The last two take away the system or the clip and expect
 * quiet.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/testing/TestHost.h"

namespace engine {
namespace {

using testing::TestHost;

// The members depend on their order: audio refers to a service that host's engine owns, so host
// must be built first and outlive it.
class AudioSourceTest : public ::testing::Test {
 protected:
  // Level of the next mixed frame.
  float NextLevel() {
    float frame[2];
    // Mixing uses the frame up, so the next call reads the frame after it.
    audio.mixer().Mix(frame, 1);
    return frame[0];
  }

  TestHost host;
  AudioSystem& audio = host.engine().AddService(std::make_unique<AudioSystem>(AudioOptions{.useDevice = false}));
  // Half a second at a level of 0.5.
  std::shared_ptr<const AudioClip> clip = AudioClip::Create("splash", std::vector<float>(24000, 0.5f));
};

TEST_F(AudioSourceTest, PlayOnCreateStartsAtOnceAndDestructionStops) {
  Object* o = host.Create("splash");
  auto* source = o->AddComponent<AudioSource>(clip, PlayParams{.loop = true}, true);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(audio.startedClips(), (std::deque<std::string>{"splash"}));

  host.engine().Destroy(o);
  // The voice count is read a frame after Destroy, which gives the engine time to carry it out.
  host.Frames(1);
  EXPECT_EQ(audio.mixer().playingCount(), 0);
}

TEST_F(AudioSourceTest, PlayOnCreateWorksFromATemplate) {
  Template t{"splash", [this](Object& root) {
               // The clip and the flag are set after AddComponent returns, so the source must not
               // decide about playing before the builder is done; at this point it has no clip.
               auto* source = root.AddComponent<AudioSource>();
               source->clip = clip;
               source->playOnCreate = true;
             }};
  Object* o = host.engine().Instantiate(t);
  EXPECT_TRUE(o->GetComponent<AudioSource>()->isPlaying());
}

TEST_F(AudioSourceTest, DisablingOrDeactivatingStops) {
  Object* o = host.Create("music");
  auto* source = o->AddComponent<AudioSource>(clip, PlayParams{.loop = true}, true);
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(audio.mixer().playingCount(), 0);

  source->SetEnabled(true);
  EXPECT_FALSE(source->isPlaying()) << "plays on its creation only";
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  o->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(audio.mixer().playingCount(), 0);
}

TEST_F(AudioSourceTest, PlayIsRefusedWhileDisabled) {
  auto* source = host.Create("o")->AddComponent<AudioSource>(clip);
  source->SetEnabled(false);
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(audio.startedClips().empty());
  EXPECT_TRUE(host.log().Contains(LogLevel::Warning, "not active and enabled"));
}

TEST_F(AudioSourceTest, PlayAgainRestartsWithOneSound) {
  auto* source = host.Create("o")->AddComponent<AudioSource>(clip);
  source->Play();
  // The clip lasts 0.5 s. Restarted at 0.4 s it ends at 0.9 s, so it still plays at 0.8 s, where
  // the first start alone would be over, and has ended at 1.0 s.
  host.Seconds(0.4);
  source->Play();
  EXPECT_EQ(audio.mixer().playingCount(), 1);
  EXPECT_EQ(audio.StartedCount("splash"), 2);
  host.Seconds(0.4);
  EXPECT_TRUE(source->isPlaying()) << "started again from the beginning";
  host.Seconds(0.2);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, SettingsReachTheSoundThatIsPlaying) {
  auto* source = host.Create("o")->AddComponent<AudioSource>(clip, PlayParams{.loop = true}, true);
  EXPECT_FLOAT_EQ(NextLevel(), 0.5f);
  source->SetVolume(0.5f);
  EXPECT_FLOAT_EQ(NextLevel(), 0.25f);
  host.Seconds(2);
  EXPECT_TRUE(source->isPlaying());
  // Wherever the loop stands, at most 0.5 s of the clip is left.
  source->SetLoop(false);
  source->SetPitch(2);
  host.Seconds(0.3);
  EXPECT_FALSE(source->isPlaying()) << "half a second at double speed is over in a quarter";
  EXPECT_EQ(source->volume(), 0.5f);
  EXPECT_EQ(source->pitch(), 2.0f);
}

// The game's one-shot effects: an object per sound, destroyed after the
// clip's length plus half a second.
TEST_F(AudioSourceTest, ShortLivedSoundObjectsCleanUpAfterThemselves) {
  const int count = 40;
  for (int i = 0; i < count; ++i) {
    Object* o = host.Create("splash");
    o->AddComponent<AudioSource>(clip, PlayParams{.volume = 0.3f}, true);
    // Each object lives 0.5 + 0.5 = 1 s, so running 1.1 s after the loop outlasts even the last
    // one.
    host.engine().Destroy(o, static_cast<float>(clip->length()) + 0.5f);
    host.Frames(2);
  }
  EXPECT_GT(audio.mixer().playingCount(), 10);
  host.Seconds(1.1);
  EXPECT_EQ(host.engine().objectCount(), 0u);
  EXPECT_EQ(audio.mixer().playingCount(), 0);
  EXPECT_EQ(audio.StartedCount("splash"), count);
  // A full mixer warns when it gives up a voice, so no warning means the overlapping sounds all
  // found room.
  EXPECT_EQ(host.log().Count(LogLevel::Warning), 0);
}

TEST(AudioSourceAloneTest, WithoutASystemInItsEngineASourceStaysQuiet) {
  TestHost host;
  auto clip = AudioClip::Create("splash", std::vector<float>(24000, 0.5f));
  auto* source = host.Create("o")->AddComponent<AudioSource>(clip, PlayParams{}, true);
  EXPECT_FALSE(source->isPlaying());
  // Stopping a source that never got a voice must be harmless too.
  source->Stop();
  host.Frames(1);
  EXPECT_EQ(host.log().Count(LogLevel::Warning), 0);
}

TEST_F(AudioSourceTest, ASourceWithoutAClipPlaysNothing) {
  auto* source = host.Create("o")->AddComponent<AudioSource>();
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(audio.startedClips().empty());
}

}  // namespace
}  // namespace engine
