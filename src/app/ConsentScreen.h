#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace pourfall {

class ConsentService;

// The privacy screen of a first launch: what is kept and where, a switch to
// allow it (off until the player turns it on) and a play button.
class ConsentScreen : public engine::Component {
 public:
  // Authored.
  engine::Ref<engine::Object> allowOnIcon, allowOffIcon;

  bool allowAnalytics() const { return _allow; }
  void ToggleAllow();
  void PlayPressed();

 protected:
  void OnCreate() override { ShowChoice(); }

 private:
  void ShowChoice();
  bool _allow = false;
  bool _answered = false;
};

// Registers "ConsentScreen".
void RegisterConsentScreenTemplate();

}  // namespace pourfall
