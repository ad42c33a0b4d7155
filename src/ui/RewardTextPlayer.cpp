/*
 * Puts one fresh reward text under its own object and clears out whatever hung there before, but
 * only once the game-started notice has handed it the level state.
 */
#include "ui/RewardTextPlayer.h"

#include "engine/core/Engine.h"
#include "level/LevelState.h"

namespace pourfall {

void RewardTextPlayer::OnEnable() {
  _subscriptions.push_back(
      LevelState::OnGameStarted.Subscribe([this](GameManager*) { Initialize(LevelState::Instance); }));
}

void RewardTextPlayer::OnDisable() { _subscriptions.clear(); }

void RewardTextPlayer::SpawnRewardText() {
  if (!_manager) return;
  // Copied: destruction is deferred, but the list is ours to walk safely.
  std::vector<engine::Object*> earlier = object().children();
  for (engine::Object* child : earlier) engine().Destroy(child);
  const engine::Template* prefab = PrefabsData::Find(_manager->Prefabs().RewardTextPrefab);
  // The earlier texts are already marked for destruction here, so a missing prefab leaves nothing
  // showing.
  if (!prefab) return;
  engine::Object* o = engine().Instantiate(*prefab, transform().position(), 0, &object());
  o->transform.SetLocalPosition({0, 0, 0});
}

}  // namespace pourfall
