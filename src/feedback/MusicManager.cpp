/*
 * Plays the background music from one surviving manager and switches it on or off through a
 * broadcast.
 */
#include "feedback/MusicManager.h"

#include "engine/core/Engine.h"
#include "level/GameData.h"
#include "ui/SettingsPanel.h"

namespace pourfall {

void MusicManager::OnCreate() {
  // Read before the base OnCreate, which may replace Instance with this object.
  MusicManager* previous = Instance;
  SingletonMB::OnCreate();
  if (previous && previous != this) engine().Destroy(&previous->object());
  engine().DontDestroyOnLoad(&object());
  _setting = OnSettingChanged.Subscribe([this](bool val) { UpdateSetting(val); });
  _switched = SettingsPanel::OnAudioChanged.Subscribe([this] {
    if (Instance == this) SetIsEnabled(GameData::MusicSetting());
  });
}

void MusicManager::OnStart() { SetIsEnabled(GameData::MusicSetting()); }

void MusicManager::OnDestroy() {
  _setting.Unsubscribe();
  _switched.Unsubscribe();
  SingletonMB::OnDestroy();
}

void MusicManager::UpdateSetting(bool val) {
  if (!music) return;
  music->SetEnabled(val);
  // A repeated "on" leaves a playing track where it is instead of restarting it.
  if (val && !music->isPlaying()) music->Play();
}

}  // namespace pourfall
