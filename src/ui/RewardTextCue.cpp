/*
 * Counts tile collections per frame while enabled and asks for praise when the count reaches the
 * threshold.
 */
#include "ui/RewardTextCue.h"

#include "board/NormalTile.h"
#include "engine/core/Engine.h"
#include "ui/RewardTextPlayer.h"

namespace pourfall {

void RewardTextCue::OnEnable() {
  _subscriptions.push_back(NormalTile::OnCollected.Subscribe([this](NormalTile* t) { Collected(t); }));
}

void RewardTextCue::OnDisable() { _subscriptions.clear(); }

void RewardTextCue::Collected(NormalTile* tile) {
  (void)tile;
  uint64_t frame = engine().time().frameCount();
  if (frame != _frame) {
    _frame = frame;
    _collectedThisFrame = 0;
  }
  // Tests for equality, not at-least: with 5, the fifth collection asks and a sixth on that frame
  // stays silent.
  if (++_collectedThisFrame != bottlesForPraise) return;
  if (auto* player = GetComponent<RewardTextPlayer>()) player->SpawnRewardText();
}

}  // namespace pourfall
