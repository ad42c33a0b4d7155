#pragma once

#include "engine/core/Component.h"
#include "engine/core/Notification.h"

namespace engine {
class KeyValueStore;
}

namespace pourfall {

// How this run answers the privacy question: ask the player with the consent
// screen, or answer it for them (headless runs, tests, bots).
enum class ConsentAnswer { Ask, Skip, Allow, Decline };

// The game's privacy consent. On a first launch it shows the consent screen;
// the player's answer is stored as "AnalyticsConsent" (1 allowed, 0 declined)
// and "AdConsent" (always 0: the game shows no advertising). A run that skips
// the question stores nothing and so records no analytics.
class ConsentService : public engine::Component {
 public:
  static constexpr const char* kAnalyticsKey = "AnalyticsConsent";
  static constexpr const char* kAdKey = "AdConsent";
  static constexpr const char* kScreenTemplate = "ConsentScreen";

  // The player pressed play on the consent screen.
  static inline engine::Notification<> OnConsentScreenPlayPressed;
  // No question is asked this run.
  static inline engine::Notification<> OnConsentSkipped;
  // The answer was stored: advertising consent, analytics consent.
  static inline engine::Notification<bool, bool> OnConsentGiven;

  // Authored by the start scene.
  ConsentAnswer answer = ConsentAnswer::Ask;

  // Whether an earlier run stored an answer.
  static bool Settled(const engine::KeyValueStore& store);
  // Stores the answer and raises OnConsentGiven.
  void Record(bool analytics);
  // The consent screen's play button, with the choice shown on it.
  void PlayPressed(bool analytics);

 protected:
  void OnStart() override;
};

}  // namespace pourfall
