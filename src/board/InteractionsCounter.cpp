/*
 * Counts pointer presses as useless clicks and, while enabled, reports purchases, retries, bomb
 * taps and bomb explosions to its registering methods.
 */
#include "board/InteractionsCounter.h"

#include "bombs/BombTile.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "ui/BuyExtraCards.h"

namespace pourfall {

void InteractionsCounter::OnEnable() {
  _subscriptions.push_back(BuyExtraCards::OnBuySucceeded.Subscribe([this] { RegisterGoodClick(); }));
  _subscriptions.push_back(BuyExtraCards::OnRetryPressed.Subscribe([this] { RegisterGoodClick(); }));
  _subscriptions.push_back(BombTile::OnClicked.Subscribe([this](BombTile*) { RegisterGoodClick(); }));
  _subscriptions.push_back(BombTile::OnExploded.Subscribe([this](BombTile*) { RegisterBombExploded(); }));
}

void InteractionsCounter::OnDisable() { _subscriptions.clear(); }

void InteractionsCounter::OnUpdate() {
  // Adds at most one per frame, wherever on the screen the press lands.
  if (engine().input().pointerDown()) ++_uselessClicks;
}

}  // namespace pourfall
