/*
 * Turns game notifications into short sounds. Each handler passes one authored record to Play,
 * which drops it if sound is off or the clip is missing, picks a pitch and starts Co_PlayClip.
 * That routine waits out the record's delay, checks for a repeat and creates the temporary source.
 * Pops pass a throttle of their own before they reach Play.
 */
#include "feedback/AudioManager.h"

#include "board/CollectionHandler.h"
#include "board/NormalTile.h"
#include "bombs/BombsMerger.h"
#include "effects/GameSounds.h"
#include "effects/SoundCues.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "level/GameData.h"
#include "level/LevelState.h"
#include "tiles/GlassTile.h"
#include "ui/BuyExtraCards.h"
#include "ui/FailScreen.h"
#include "ui/SettingsPanel.h"
#include "ui/WinScreen.h"

namespace pourfall {

constexpr float kPopThrottle = 0.01f;     // seconds of game time
constexpr float kSameClipGuard = 0.02f;   // seconds of game time
constexpr float kLingerAfterClip = 0.5f;  // seconds

void AudioManager::OnCreate() {
  SingletonMB::OnCreate();
  IsEnabled = GameData::MusicSetting();
}

// The handlers capture `this`, so their subscriptions are kept in a member that OnDisable can
// empty.
void AudioManager::OnEnable() {
  _subscriptions.push_back(
      LevelState::OnGameStarted.Subscribe([this](GameManager*) { PlayLevelStartAudio(LevelState::Instance); }));
  _subscriptions.push_back(LevelState::OnGameLost.Subscribe([this] { PlayLoseAudio(); }));
  _subscriptions.push_back(WinScreen::OnSpawned.Subscribe([this] { PlayWinAudio(); }));
  _subscriptions.push_back(CollectionHandler::OnCollectionStarted.Subscribe([this] { PlayTileAbsorbAudio(); }));
  _subscriptions.push_back(GlassTile::OnAddedTo.Subscribe([this] { PlayTileAbsorbAudio(); }));
  _subscriptions.push_back(FailScreen::OnBuySucceeded.Subscribe([this] { PlayExtraMovesBoughtAudio(); }));
  _subscriptions.push_back(BuyExtraCards::OnBuySucceeded.Subscribe([this] { PlayExtraMovesBoughtAudio(); }));
  _subscriptions.push_back(NormalTile::OnTapRefused.Subscribe([this](NormalTile* t) { PlayUseTileFailAudio(t); }));
  _subscriptions.push_back(BombsMerger::OnBombsMergeStarted.Subscribe([this] { PlayBombsMergeStartAudio(); }));
  _subscriptions.push_back(BombsMerger::OnBombsMergeFinished.Subscribe([this] { PlayBombsMergeFinishAudio(); }));
  // The settings panel's switch silences or restores every sound.
  _subscriptions.push_back(SettingsPanel::OnAudioChanged.Subscribe([] { IsEnabled = GameData::MusicSetting(); }));
  // Only the running sound manager answers what the board asks for.
  _subscriptions.push_back(NormalTile::OnPopped.Subscribe([this](NormalTile* t) {
    if (Instance == this) PlayTilePopAudio(t);
  }));
  _subscriptions.push_back(SoundCues::OnPlayRequested.Subscribe([this](const std::vector<AudioData>& sounds) {
    if (Instance != this) return;
    for (const AudioData& sound : sounds) Play(sound, 1);
  }));
}

// With the list emptied, the next OnEnable fills it afresh instead of adding to the old entries.
void AudioManager::OnDisable() { _subscriptions.clear(); }

void AudioManager::PlayLevelStartAudio(LevelState*) { Play(levelStart, 1); }

void AudioManager::PlayTilePopAudio(NormalTile*) {
  float now = engine::GameTime().time();
  // After a pop at 5.000 s, one at 5.005 is dropped and one at 5.020 plays. The start value of
  // minus infinity lets the first pop through at any time.
  if (now < _lastTimePlayedPop + kPopThrottle) return;
  // A pop without a clip plays nothing, so it holds back no later pop either.
  if (!tilePop.audioClip) return;
  Play(tilePop, 1);
  _lastTimePlayedPop = now;
}

void AudioManager::Play(const AudioData& audioData, float basePitch) {
  if (!IsEnabled || !audioData.audioClip) return;
  // With basePitch 1 and a variation of 0.1, the pitch falls between 0.9 and 1.1.
  float spread = audioData.pitchVariation;
  float pitch = basePitch + engine::Rng().Range(-spread, spread);
  StartRoutine(Co_PlayClip(audioData, pitch));
}

// The record is taken by value because the routine outlives the call that started it; a reference
// could point to a record that is gone by the end of the wait.
engine::Routine AudioManager::Co_PlayClip(AudioData audioData, float pitch) {
  co_await engine::Wait(static_cast<float>(audioData.delay));
  const std::string& name = audioData.audioClip->name();
  float now = engine::GameTime().time();
  // Checked after the delay, so actual start times are compared, not request times. Only the
  // latest clip is remembered: a different clip starting in between lets the first one start again
  // at once.
  if (name == _lastPlayedAudioName && now < _lastPlayedAudioTime + kSameClipGuard) co_return;

  engine::Object* o = engine().CreateObject("TempAudio(" + name + ")");
  engine::PlayParams params;
  params.volume = audioData.volume;
  params.pitch = pitch;
  o->AddComponent<engine::AudioSource>(audioData.audioClip, params, true);
  engine().Destroy(o, audioData.audioClip->length() + kLingerAfterClip);

  // Noted only when a source was created, so a dropped repeat does not lengthen the guard: after a
  // start at 10.000 and a drop at 10.015, a request at 10.025 plays.
  _lastPlayedAudioName = name;
  _lastPlayedAudioTime = now;
}

// Replaces nine records whole, authored values included; drawTile, useTileSuccessfully and
// finishEffectShoot keep what they hold.
void AudioManager::UseGameSounds() {
  const GameSounds& s = GameSounds::Get();
  tilePop = {s.tilePop, 0.7f, 0.08f, 0};
  tileAbsorb = {s.tileAbsorb, 0.6f, 0.05f, 0};
  levelStart = {s.levelStart, 0.6f, 0, 0};
  win = {s.win, 0.7f, 0, 0};
  lose = {s.lose, 0.6f, 0, 0};
  extraMovesBought = {s.extraMovesBought, 0.7f, 0, 0};
  useTileFail = {s.useTileFail, 0.5f, 0.04f, 0};
  bombsMergeStarted = {s.bombsMergeStarted, 0.6f, 0.03f, 0};
  bombsMergeFinished = {s.bombsMergeFinished, 0.7f, 0.03f, 0};
}

}  // namespace pourfall
