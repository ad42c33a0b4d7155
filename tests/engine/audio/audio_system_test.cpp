/*
 * Exercises AudioSystem mostly without a sound device, where sounds still last as long as their
 * clips. The first tests move time on by calling Update themselves and follow a sound through its
 * voice handle. Later ones hand the system to an engine as a service, which then updates it each
 * frame and may replace it or tear it down while sources play. The last tests pick the SDL driver
 * through the environment to check the fall back to silence and what gets logged.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/testing/TestHost.h"

namespace engine {
namespace {

using testing::TestHost;

// Length is given as samples at 48000 a second, so 0.25 s makes 12000 of them. Zero seconds gives
// an empty clip.
std::shared_ptr<AudioClip> Clip(std::string name, double seconds) {
  return AudioClip::Create(std::move(name), std::vector<float>(static_cast<size_t>(seconds * 48000), 0.25f));
}

AudioOptions Silent() { return {.useDevice = false}; }

// Sets or clears one variable for the test's life and puts it back after.
class ScopedEnv {
 public:
  // Copies the old value into a string, because the pointer from getenv may not stay valid once
  // setenv runs. The name is kept as a bare pointer and must outlive this object, as a literal
  // does.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    // An empty optional means the variable wasn't set before, which is different from being set to
    // an empty string, so it is removed again.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(AudioSystemTest, SilentDevicePlaysSoundsForTheirLength) {
  AudioSystem audio(Silent());
  EXPECT_TRUE(audio.silent());
  VoiceHandle pop = audio.Play(Clip("pop", 0.25));
  // 0.2 s leaves the 0.25 s clip playing; the further 0.1 s takes it past its end.
  audio.Update(0.2);
  EXPECT_TRUE(audio.IsPlaying(pop));
  audio.Update(0.1);
  EXPECT_FALSE(audio.IsPlaying(pop));
  EXPECT_EQ(audio.mixer().playingCount(), 0);
}

TEST(AudioSystemTest, PausingHoldsEverySound) {
  AudioSystem audio(Silent());
  VoiceHandle pop = audio.Play(Clip("pop", 0.25));
  audio.SetPaused(true);
  // Twenty times the clip's length, so any time that leaked through the pause would end it.
  audio.Update(5);
  EXPECT_TRUE(audio.IsPlaying(pop));
  audio.SetPaused(false);
  audio.Update(0.3);
  EXPECT_FALSE(audio.IsPlaying(pop));
}

TEST(AudioSystemTest, RecordsTheClipsStartedInOrder) {
  AudioSystem audio(Silent());
  auto pop = Clip("pop", 0.1);
  audio.Play(pop);
  audio.Play(Clip("chime", 0.1));
  audio.Play(pop, {.pitch = 1.5f});
  // Neither a null clip nor one without samples counts as started, and both calls must return
  // normally.
  audio.Play(nullptr);
  audio.Play(Clip("empty", 0));
  EXPECT_EQ(audio.startedClips(), (std::deque<std::string>{"pop", "chime", "pop"}))
      << "nothing to play, nothing started";
  EXPECT_EQ(audio.StartedCount("pop"), 2);
  EXPECT_EQ(audio.StartedCount("splash"), 0);
  audio.ClearStartedClips();
  EXPECT_TRUE(audio.startedClips().empty());
}

TEST(AudioSystemTest, StartedRecordKeepsTheNewestNames) {
  LogCapture log;  // the voices run out and give way, with a warning
  AudioSystem audio(Silent());
  const int extra = 10;
  // No Update runs in between, so no voice ends by itself. With ten clips more than the record
  // holds, n0 to n9 fall out and n10 is the oldest left.
  for (size_t i = 0; i < AudioSystem::kStartedHistory + extra; ++i) audio.Play(Clip("n" + std::to_string(i), 0.01));
  ASSERT_EQ(audio.startedClips().size(), AudioSystem::kStartedHistory);
  EXPECT_EQ(audio.startedClips().front(), "n" + std::to_string(extra));
  EXPECT_EQ(audio.startedClips().back(), "n" + std::to_string(AudioSystem::kStartedHistory + extra - 1));
}

TEST(AudioSystemTest, TheEngineFindsTheSystemItWasGiven) {
  TestHost host;
  EXPECT_EQ(host.engine().FindService<AudioSystem>(), nullptr);
  // Ownership moves to the engine. The reference returned is to that same object, as the next
  // check shows.
  AudioSystem& audio = host.engine().AddService(std::make_unique<AudioSystem>(Silent()));
  EXPECT_EQ(host.engine().FindService<AudioSystem>(), &audio);
}

TEST(AudioSystemTest, ItsEngineAdvancesItByRealFrameTime) {
  TestHost host;
  AudioSystem& audio = host.engine().AddService(std::make_unique<AudioSystem>(Silent()));
  VoiceHandle pop = audio.Play(Clip("pop", 0.25));
  host.Seconds(0.2);
  EXPECT_TRUE(audio.IsPlaying(pop));
  // Sound runs on real time: a paused game does not hold a sound that is playing.
  host.time().SetTimeScale(0);
  host.Seconds(0.1);
  EXPECT_FALSE(audio.IsPlaying(pop));
}

TEST(AudioSystemTest, ASystemReplacedWhileSourcesPlayLeavesThemQuiet) {
  TestHost host;
  host.engine().AddService(std::make_unique<AudioSystem>(Silent()));
  Object* o = host.Create("pop");
  // The last argument starts the source as it is added, which is why it is playing before any
  // frame has run.
  auto* source = o->AddComponent<AudioSource>(Clip("pop", 1), PlayParams{}, true);
  ASSERT_TRUE(source->isPlaying());

  // Adding a second system takes the place of the first while the source is still playing on it.
  // The source must report that it has stopped and must not go on to use the old system.
  AudioSystem& next = host.engine().AddService(std::make_unique<AudioSystem>(Silent()));
  EXPECT_FALSE(source->isPlaying());
  host.Frames(2);
  host.engine().Destroy(o);
  host.Frames(1);  // the source's OnDestroy finds no old system to stop
  EXPECT_EQ(next.mixer().playingCount(), 0);
}

TEST(AudioSystemTest, TheEngineStopsItsSourcesBeforeItsSystemGoes) {
  auto host = std::make_unique<TestHost>();
  AudioSystem& audio = host->engine().AddService(std::make_unique<AudioSystem>(Silent()));
  host->Create("music")->AddComponent<AudioSource>(Clip("music", 1), PlayParams{.loop = true}, true);
  EXPECT_EQ(audio.mixer().playingCount(), 1);
  // The reference to the system dangles after this, so nothing may read it. The test passes when
  // the teardown gets through without a crash.
  host.reset();  // sources stop in the objects' teardown, then the system goes
}

class AudioStartupTest : public ::testing::TestWithParam<const char*> {};

TEST_P(AudioStartupTest, WithoutSoundOutputFallsBackToSilentWithOneInfoLine) {
  // Set before the system is made, since the driver is chosen when it starts. Being declared
  // first, it is also destroyed last, after the system has gone.
  ScopedEnv driver("SDL_AUDIODRIVER", GetParam());
  LogCapture log;
  AudioSystem audio;
  EXPECT_TRUE(audio.silent());
  EXPECT_EQ(log.Count(LogLevel::Info), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "no sound device"));
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);

  // The fallback must behave like a system that was asked to be silent: the 0.1 s clip plays and
  // then ends.
  VoiceHandle pop = audio.Play(Clip("pop", 0.1));
  EXPECT_TRUE(audio.IsPlaying(pop));
  audio.Update(0.2);
  EXPECT_FALSE(audio.IsPlaying(pop));
}

// A driver that opens but plays nowhere, and one SDL does not have.
INSTANTIATE_TEST_SUITE_P(Drivers, AudioStartupTest, ::testing::Values("dummy", "no_such_driver"));

// ALSA without a card writes its own errors straight to stderr, past the log.
TEST(AudioStartupNoise, AlsaWithoutACardSaysNothingOnStderr) {
  ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
  LogCapture log;
  ::testing::internal::CaptureStderr();
  // The temporary system is made and destroyed within this statement, so output from both its
  // startup and its shutdown falls inside the capture.
  bool silent = AudioSystem().silent();
  // Fetched before the skip below, which returns from the test, so the capture is closed on both
  // paths.
  std::string printed = ::testing::internal::GetCapturedStderr();
  if (!silent) GTEST_SKIP() << "this machine has a sound card";
  EXPECT_EQ(printed, "");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "no sound device"));
}

}  // namespace
}  // namespace engine
