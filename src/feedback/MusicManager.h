#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Notification.h"
#include "util/SingletonMB.h"

namespace pourfall {

// Keeps the background music across scene loads; the newest manager wins.
class MusicManager : public SingletonMB<MusicManager> {
 public:
  static inline engine::Notification<bool> OnSettingChanged;
  // Nothing is stored: writing it only tells every manager.
  static void SetIsEnabled(bool value) { OnSettingChanged.Raise(value); }

  // Authored: the looping music source.
  engine::AudioSource* music = nullptr;

  void UpdateSetting(bool val);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Subscription _setting;   // for the manager's whole life, not just while enabled
  engine::Subscription _switched;  // the settings panel's switch, heard by the newest manager
};

}  // namespace pourfall
