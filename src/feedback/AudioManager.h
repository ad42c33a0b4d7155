#pragma once

#include <limits>
#include <string>
#include <vector>

#include "effects/AudioData.h"
#include "engine/core/Component.h"
#include "engine/core/Notification.h"
#include "util/SingletonMB.h"

namespace pourfall {

class LevelState;
class NormalTile;

// Plays the game's short sounds, each on a temporary source that removes
// itself 0.5 s after its clip ends. The same clip never starts twice within
// 0.02 s, and bottle pops at most once per 0.01 s, so a big collection
// starts one pop, not dozens.
class AudioManager : public SingletonMB<AudioManager> {
 public:
  // Read when a sound is requested; the music setting governs it.
  static inline bool IsEnabled = true;
  static bool IsDisabled() { return !IsEnabled; }

  // Authored.
  AudioData tilePop, tileAbsorb, drawTile, useTileSuccessfully, useTileFail, bombsMergeStarted, bombsMergeFinished,
      levelStart, win, lose, extraMovesBought, finishEffectShoot;

  // The one entry that plays a sound, at basePitch plus the record's random spread.
  void Play(const AudioData& audioData, float basePitch);

  void PlayLevelStartAudio(LevelState* manager);
  void PlayLoseAudio() { Play(lose, 1); }
  void PlayWinAudio() { Play(win, 1); }
  void PlayTileAbsorbAudio() { Play(tileAbsorb, 1); }
  void PlayExtraMovesBoughtAudio() { Play(extraMovesBought, 1); }
  void PlayBombsMergeStartAudio() { Play(bombsMergeStarted, 1); }
  void PlayBombsMergeFinishAudio() { Play(bombsMergeFinished, 1); }
  void PlayTilePopAudio(NormalTile* tile);
  void PlayDrawTileAudio() { Play(drawTile, 1); }
  void PlayFinishEffectShootAudio() { Play(finishEffectShoot, 1); }
  void PlayUseTileSuccessfullyAudio(NormalTile*) { Play(useTileSuccessfully, 1); }
  void PlayUseTileFailAudio(NormalTile*) { Play(useTileFail, 1); }

  // Gives every record the game's own synthesised sound.
  void UseGameSounds();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Co_PlayClip(AudioData audioData, float pitch);

  static constexpr float kNever = -std::numeric_limits<float>::infinity();
  float _lastTimePlayedPop = kNever;
  std::string _lastPlayedAudioName;
  float _lastPlayedAudioTime = kNever;
  std::vector<engine::Subscription> _subscriptions;
};

}  // namespace pourfall
