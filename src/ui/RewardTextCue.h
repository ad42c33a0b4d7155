#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Notification.h"

namespace pourfall {

class NormalTile;
class RewardTextPlayer;

// The interface's cue for praise: a big pour. The bottles a pour empties are
// collected together, on one frame, so this many collections on one frame
// ask the player on the same object for a reward text, once.
class RewardTextCue : public engine::Component {
 public:
  static constexpr int kBigPour = 5;

  int bottlesForPraise = kBigPour;  // authored

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Collected(NormalTile* tile);

  uint64_t _frame = 0;
  int _collectedThisFrame = 0;
  std::vector<engine::Subscription> _subscriptions;
};

}  // namespace pourfall
