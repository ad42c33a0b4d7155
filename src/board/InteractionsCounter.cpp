#include "board/InteractionsCounter.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "ui/BuyExtraCards.h"

namespace pourfall {

void InteractionsCounter::OnEnable() {
  _subscriptions.push_back(BuyExtraCards::OnBuySucceeded.Subscribe([this] { RegisterGoodClick(); }));
  _subscriptions.push_back(BuyExtraCards::OnRetryPressed.Subscribe([this] { RegisterGoodClick(); }));
}

void InteractionsCounter::OnDisable() { _subscriptions.clear(); }

void InteractionsCounter::OnUpdate() {
  if (engine().input().pointerDown()) ++_uselessClicks;
}

}  // namespace pourfall
