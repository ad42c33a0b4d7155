/*
 * Counts the starts of each clip in an audio system that runs without a device, to see which
 * sounds the manager really plays. The fixture adds that system before it loads a scene whose
 * builder makes the manager. A test then asks for a sound or raises a game notification, runs
 * frames, and reads the counts and the temporary sources. The last two tests read the clips'
 * samples directly and need no host.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/CollectionHandler.h"
#include "effects/GameSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"
#include "engine/testing/TestHost.h"
#include "feedback/AudioManager.h"
#include "feedback/MusicManager.h"
#include "level/GameData.h"
#include "level/GameManager.h"
#include "ui/FailScreen.h"
#include "ui/WinScreen.h"

namespace pourfall {
namespace {

class AudioManagerTest : public ::testing::Test {
 protected:
  AudioManagerTest() {
    engine::AudioOptions options;
    options.useDevice = false;
    audio = &host.engine().AddService(std::make_unique<engine::AudioSystem>(options));
    // The builder runs again on a reload and writes manager anew, so after one a test must read
    // the member afresh and not keep a copy.
    scene = host.engine().RegisterScene("Level", [this](engine::Engine& e) {
      manager = e.CreateObject("AudioManager")->AddComponent<AudioManager>();
      manager->UseGameSounds();
    });
    host.engine().LoadSceneNow("Level");
  }

  std::vector<engine::AudioSource*> Sources() { return host.engine().FindObjectsOfType<engine::AudioSource>(); }

  engine::testing::TestHost host;
  engine::AudioSystem* audio = nullptr;
  AudioManager* manager = nullptr;
  int scene = 0;
};

TEST_F(AudioManagerTest, TenPopsInOneFrameStartOneSound) {
  for (int i = 0; i < 10; ++i) manager->PlayTilePopAudio(nullptr);
  host.Frames(1);
  EXPECT_EQ(audio->StartedCount("tilePop"), 1);
  ASSERT_EQ(Sources().size(), 1u);
  EXPECT_EQ(Sources()[0]->object().name, "TempAudio(tilePop)");
}

TEST_F(AudioManagerTest, TheSameClipFromTwoRecordsStartsOnceAndTheSourceGoesAfterIt) {
  // The copies share a clip but differ in volume, so a guard that compared whole records would let
  // both through.
  AudioData a = manager->win, b = manager->win;
  b.volume = 0.2f;
  manager->Play(a, 1);
  manager->Play(b, 1);
  host.Frames(1);
  EXPECT_EQ(audio->StartedCount("win"), 1);
  host.Seconds(manager->win.audioClip->length() + 0.5 + 0.05);
  EXPECT_TRUE(Sources().empty()) << "a temporary source lasts its clip and 0.5 s";
}

TEST_F(AudioManagerTest, MusicSettingOffSilencesUntilTurnedOn) {
  // The flag is static and does not belong to this manager, so the test leaves it on for those
  // that follow.
  AudioManager::IsEnabled = false;
  manager->PlayWinAudio();
  host.Frames(2);
  EXPECT_EQ(audio->StartedCount("win"), 0);
  AudioManager::IsEnabled = true;
  manager->PlayWinAudio();
  host.Frames(1);
  // One, not two: the request made while the setting was off is dropped, not kept for later.
  EXPECT_EQ(audio->StartedCount("win"), 1);
}

TEST_F(AudioManagerTest, TheLevelsNotificationsPlayTheirSounds) {
  GameManager::OnGameLost.Raise();
  WinScreen::OnSpawned.Raise();
  CollectionHandler::OnCollectionStarted.Raise();
  FailScreen::OnBuySucceeded.Raise();
  host.Frames(1);
  for (const char* clip : {"lose", "win", "tileAbsorb", "extraMovesBought"}) {
    EXPECT_EQ(audio->StartedCount(clip), 1) << clip;
  }
}

TEST_F(AudioManagerTest, DelayAndPitchVariation) {
  // The third value is the pitch variation: 0.1 around a pitch of 1 gives the 0.9 to 1.1 checked
  // below.
  AudioData record{GameSounds::Get().lose, 1, 0.1f, 2};
  manager->Play(record, 1);
  // This is 119 frames of 1/60 s, one short of the delay; the single frame after it completes the
  // 2 s.
  host.Seconds(2 - 1.0 / 60);
  EXPECT_EQ(audio->StartedCount("lose"), 0);
  host.Frames(1);
  EXPECT_EQ(audio->StartedCount("lose"), 1) << "starts 2 s after the request";
  ASSERT_EQ(Sources().size(), 1u);
  EXPECT_GE(Sources()[0]->pitch(), 0.9f);
  EXPECT_LE(Sources()[0]->pitch(), 1.1f);
}

TEST_F(AudioManagerTest, ARecordWithoutAClipPlaysNothingAndChangesNoGuard) {
  manager->tilePop.audioClip = nullptr;
  manager->PlayTilePopAudio(nullptr);
  manager->Play(AudioData{}, 1);
  host.Frames(1);
  EXPECT_TRUE(Sources().empty());

  // In one frame: a clipless pop, then a real one, which the throttle lets through.
  manager->tilePop.audioClip = nullptr;
  manager->PlayTilePopAudio(nullptr);
  // Puts the real clip back within the same frame, so a throttle armed by the clipless pop would
  // swallow the next one.
  manager->UseGameSounds();
  manager->PlayTilePopAudio(nullptr);
  host.Frames(1);
  EXPECT_EQ(audio->StartedCount("tilePop"), 1);
}

TEST_F(AudioManagerTest, DelayedSoundsDoNotOutliveTheScene) {
  manager->Play(AudioData{GameSounds::Get().win, 1, 0, 1}, 1);
  // The sound is due after 1 s, so waiting 2 s shows that it went with the old scene and is not
  // merely late.
  host.engine().LoadScene(scene);
  host.Seconds(2);
  EXPECT_EQ(audio->StartedCount("win"), 0);
}

TEST_F(AudioManagerTest, NewestMusicManagerWinsAndFollowsTheSetting) {
  auto makeMusic = [&] {
    engine::Object* o = host.Create("Music");
    auto* source = o->AddComponent<engine::AudioSource>(GameSounds::Get().music, engine::PlayParams{0.4f, 1, true});
    auto* m = o->AddComponent<MusicManager>();
    m->music = source;
    return m;
  };
  MusicManager* first = makeMusic();
  engine::Ref<MusicManager> firstRef(first);
  MusicManager* second = makeMusic();
  host.Frames(1);
  EXPECT_FALSE(firstRef) << "the older manager goes";
  EXPECT_EQ(MusicManager::Instance, second);
  EXPECT_TRUE(second->music->isPlaying());

  MusicManager::SetIsEnabled(false);
  EXPECT_FALSE(second->music->isPlaying());
  MusicManager::SetIsEnabled(true);
  EXPECT_TRUE(second->music->isPlaying());
  host.engine().LoadScene(scene);
  host.Frames(1);
  EXPECT_EQ(MusicManager::Instance, second) << "the music survives scene loads";
}

TEST(GameSoundsTest, ClipsStayBelowClippingAndStartAndEndQuietly) {
  const GameSounds& s = GameSounds::Get();
  for (const auto& clip :
       {s.tilePop, s.tileAbsorb, s.levelStart, s.win, s.lose, s.extraMovesBought, s.bombsMergeStarted,
        s.bombsMergeFinished, s.helicopterTakeOff, s.helicopterLand, s.discoSpawn, s.discoShot, s.music}) {
    ASSERT_TRUE(clip);
    const auto& x = clip->samples();
    ASSERT_FALSE(x.empty()) << clip->name();
    double sum = 0;
    float peak = 0;
    for (float v : x) {
      peak = std::max(peak, std::fabs(v));
      sum += v;
    }
    EXPECT_LT(peak, 0.9f) << clip->name();
    EXPECT_LT(std::fabs(sum / static_cast<double>(x.size())), 0.01) << clip->name() << ": no DC offset";
    // The music repeats, so its last sample runs into its first and their difference is what
    // matters. The other clips begin and end in silence, so both ends must be near zero
    // themselves.
    if (clip == s.music) {
      EXPECT_LT(std::fabs(x.back() - x.front()), 0.01f) << "the loop's seam does not click";
    } else {
      EXPECT_LT(std::fabs(x.front()), 0.01f) << clip->name();
      EXPECT_LT(std::fabs(x.back()), 0.01f) << clip->name();
    }
  }
}

// Under a 16-bit recording, samples below half a step are exact silence;
// the music's chords must not fade out to that between bars.
TEST(GameSoundsTest, MusicNeverFallsSilentBetweenChords) {
  const auto& x = GameSounds::Get().music->samples();
  size_t longest = 0, run = 0;
  for (float v : x) {
    // Half a step is 0.5 / 32767, about 0.000015. A sample of 0.00001 scales to 0.33 and lengthens
    // the run; one of 0.00002 scales to 0.66 and resets it.
    run = std::fabs(v) * 32767 < 0.5f ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  EXPECT_LE(longest, 2u);
}

}  // namespace
}  // namespace pourfall
