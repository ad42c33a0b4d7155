#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Notification.h"

namespace pourfall {

class LevelState;

// Shows one praise (a RewardText) under its own object when the interface
// asks for it; a new one replaces one still showing.
class RewardTextPlayer : public engine::Component {
 public:
  void Initialize(LevelState* manager) { _manager = manager; }
  // Nothing before the level has started.
  void SpawnRewardText();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  LevelState* _manager = nullptr;
  std::vector<engine::Subscription> _subscriptions;
};

}  // namespace pourfall
