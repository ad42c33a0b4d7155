#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Notification.h"
#include "engine/store/KeyValueStore.h"

namespace pourfall {

class BombTile;
class NormalTile;

// Statistics of the level being played, for the events sent when it is won:
// presses that did nothing useful, bombs created and bombs exploded. They
// stop at the 32-bit limits rather than wrap.
class InteractionsCounter : public engine::Component {
 public:
  int UselessClicksAmount() const { return _uselessClicks; }
  int BombsCreatedAmount() const { return _bombsCreated; }
  int BombsExplodedAmount() const { return _bombsExploded; }

  // A press that did something takes back the count its press added.
  void RegisterGoodClick() { _uselessClicks = engine::SaturatingAdd(_uselessClicks, -1); }
  void RegisterGoodClick(NormalTile*) { RegisterGoodClick(); }
  void RegisterGoodClick(BombTile*) { RegisterGoodClick(); }
  void RegisterBombCreated() { _bombsCreated = engine::SaturatingAdd(_bombsCreated, 1); }
  void RegisterBombExploded(BombTile*) { _bombsExploded = engine::SaturatingAdd(_bombsExploded, 1); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  int _uselessClicks = 0;
  int _bombsCreated = 0;
  int _bombsExploded = 0;
  std::vector<engine::Subscription> _subscriptions;
};

}  // namespace pourfall
