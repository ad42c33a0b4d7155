/*
 * Tallies presses by counting every frame with a pointer press as useless, then taking one back
 * for each settings, purchase or bomb-click notification.
 */
#include "app/InteractionsCounter.h"

#include "bombs/BombTile.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "ui/BuyExtraCards.h"
#include "ui/SettingsPanel.h"

namespace pourfall {

void InteractionsCounter::OnEnable() {
  for (engine::Notification<>* panel : {&SettingsPanel::OnSpawned, &SettingsPanel::OnHapticChanged,
                                        &SettingsPanel::OnAudioChanged, &SettingsPanel::OnClosed}) {
    _subscriptions.push_back(panel->Subscribe([this] { RegisterGoodClick(); }));
  }
  _subscriptions.push_back(BuyExtraCards::OnBuySucceeded.Subscribe([this] { RegisterGoodClick(); }));
  _subscriptions.push_back(BuyExtraCards::OnRetryPressed.Subscribe([this] { RegisterGoodClick(); }));
  _subscriptions.push_back(BombTile::OnClicked.Subscribe([this](BombTile* b) { RegisterGoodClick(b); }));
  _subscriptions.push_back(BombTile::OnExploded.Subscribe([this](BombTile* b) { RegisterBombExploded(b); }));
}

// The handlers capture this component, and OnEnable appends a full set each time, so a set left
// here would count double after re-enabling.
void InteractionsCounter::OnDisable() { _subscriptions.clear(); }

void InteractionsCounter::OnUpdate() {
  // Order within a frame doesn't matter: a bomb click heard first takes 0 to -1, and this brings
  // it back to 0.
  if (engine().input().pointerDown()) _uselessClicks = engine::SaturatingAdd(_uselessClicks, 1);
}

}  // namespace pourfall
