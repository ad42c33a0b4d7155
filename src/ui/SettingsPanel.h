#pragma once

#include "engine/core/Component.h"
#include "engine/core/Notification.h"
#include "engine/core/Ref.h"

namespace pourfall {

// The level's pause panel: sound and haptics switches, stored and applied at
// once, a restart, and a close that resumes. The game is paused by the gear
// that opens it; the settings themselves live in GameData only.
class SettingsPanel : public engine::Component {
 public:
  static inline engine::Notification<> OnSpawned;
  static inline engine::Notification<> OnHapticChanged;
  static inline engine::Notification<> OnAudioChanged;
  static inline engine::Notification<> OnClosed;
  // Heard by the level's controller, which reloads the level.
  static inline engine::Notification<> OnRestartPressed;

  // Authored: exactly one of each pair is shown.
  engine::Ref<engine::Object> soundOnIcon, soundOffIcon;
  engine::Ref<engine::Object> hapticsOnIcon, hapticsOffIcon;

  void ToggleSounds();
  void ToggleHaptics();
  void ClosePressed();
  void RestartLevelPressed();

 protected:
  void OnCreate() override;

 private:
  void ShowIcons();
};

}  // namespace pourfall
