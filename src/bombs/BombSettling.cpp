#include "bombs/BombSettling.h"

#include "board/CollectionHandler.h"
#include "board/NormalTile.h"
#include "board/TileFormation.h"
#include "bombs/BombRocket.h"
#include "bombs/BombTile.h"
#include "bombs/BombsMerger.h"
#include "engine/core/Engine.h"
#include "level/GameManager.h"

namespace pourfall {

void BombSettling::OnEnable() {
  // A tap covers a bomb that goes off in vain; an explosion covers the
  // bombs that go off without one (chains, drops, a disco ball's own start).
  _subscriptions.push_back(BombTile::OnClicked.Subscribe([this](BombTile*) { Watch(); }));
  _subscriptions.push_back(BombTile::OnExploded.Subscribe([this](BombTile*) { Watch(); }));
  _subscriptions.push_back(BombsMerger::OnBombsMergeStarted.Subscribe([this] {
    ++_merges;
    Watch();
  }));
  _subscriptions.push_back(BombsMerger::OnBombsMergeFinished.Subscribe([this] {
    if (_merges > 0) --_merges;
  }));
}

void BombSettling::OnDisable() {
  _subscriptions.clear();
  _settling = false;
  _merges = 0;
}

void BombSettling::Watch() {
  if (_settling) return;
  _settling = true;
  StartRoutine(Co_BringDownWhenSettled());
}

bool BombSettling::StillPlaying() const {
  if (_merges > 0 || NormalTile::AnyCollecting()) return true;
  for (const BombRocket* rocket : engine().FindObjectsOfType<BombRocket>()) {
    if (rocket->IsFlying()) return true;
  }
  for (const BombTile* bomb : engine().FindObjectsOfType<BombTile>()) {
    if (bomb->IsGoingOff()) return true;
  }
  // A move's own gravity fills the holes meanwhile; the pass below comes after it.
  GameManager* manager = GameManager::Instance;
  const CollectionHandler* handler = manager ? manager->collectionHandler() : nullptr;
  return handler && handler->IsResolving();
}

engine::Routine BombSettling::Co_BringDownWhenSettled() {
  // At least a frame: a tapped bomb goes off after its tap is heard, and its rockets start next frame.
  do {
    co_await engine::NextFrame();
  } while (StillPlaying());
  _settling = false;
  GameManager* manager = GameManager::Instance;
  if (manager && manager->State == Enums::GameState::Playing && manager->Formation) {
    manager->Formation->BringDownTiles();
  }
}

}  // namespace pourfall
