/*
 * Each toggle reads its setting from GameData, stores the opposite, redraws the icon pairs from
 * what was stored and only then raises its notification, so listeners find the new setting in
 * place. Closing sets the time scale, tells listeners and destroys the panel's object.
 */
#include "ui/SettingsPanel.h"

#include "engine/core/Engine.h"
#include "engine/platform/Haptics.h"
#include "level/GameData.h"
#include "level/LevelState.h"
#include "level/TimeManager.h"

namespace pourfall {
namespace {

void ShowPair(engine::Object* on, engine::Object* off, bool setting) {
  if (on) on->SetActive(setting);
  if (off) off->SetActive(!setting);
}

}  // namespace

void SettingsPanel::OnCreate() {
  OnSpawned.Raise();
  ShowIcons();
}

void SettingsPanel::ShowIcons() {
  ShowPair(soundOnIcon.get(), soundOffIcon.get(), GameData::MusicSetting());
  ShowPair(hapticsOnIcon.get(), hapticsOffIcon.get(), GameData::HapticsSetting());
}

void SettingsPanel::ToggleSounds() {
  const bool on = !GameData::MusicSetting();
  GameData::SetMusicSetting(on);
  ShowIcons();
  OnAudioChanged.Raise();
}

void SettingsPanel::ToggleHaptics() {
  const bool on = !GameData::HapticsSetting();
  GameData::SetHapticsSetting(on);
  engine().Service<engine::Haptics>().SetEnabled(on);
  ShowIcons();
  OnHapticChanged.Raise();
}

void SettingsPanel::ClosePressed() {
  // Set before OnClosed is raised, so listeners already run at a time scale of 1.
  TimeManager::SetTimeScale(1);
  OnClosed.Raise();
  engine().Destroy(&object());
}

void SettingsPanel::RestartLevelPressed() { OnRestartPressed.Raise(); }

}  // namespace pourfall
