#include "bombs/BombSettling.h"

#include <algorithm>

#include "board/CollectionHandler.h"
#include "board/FormationSlot.h"
#include "board/NormalTile.h"
#include "board/TileFormation.h"
#include "bombs/BombRocket.h"
#include "bombs/BombTile.h"
#include "bombs/BombsMerger.h"
#include "engine/core/Engine.h"
#include "level/LevelState.h"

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

namespace {

// Whether some rocket may still hit a tile: flying, and not yet past every
// cell of the board, filled or not, a refill may put a bottle in (it flies
// on well beyond the edge).
bool RocketsOverTheBoard(const engine::Engine& engine, const TileFormation* formation) {
  std::vector<BombRocket*> rockets = engine.FindObjectsOfType<BombRocket>();
  if (rockets.empty() || !formation) return false;
  std::vector<engine::Bounds2D> cells;
  for (const FormationSlot* slot : formation->Slots()) {
    const engine::Vec2 at = slot->transform().position().xy();
    cells.push_back({at - engine::Vec2{0.5f, 0.5f}, at + engine::Vec2{0.5f, 0.5f}});
  }
  for (const PlayerTile* tile : formation->AllTiles()) {
    if (tile->Collider2D) cells.push_back(tile->Collider2D->bounds());
  }
  if (cells.empty()) return false;
  engine::Bounds2D reach = cells.front();
  for (const engine::Bounds2D& b : cells) {
    reach.min = {std::min(reach.min.x, b.min.x), std::min(reach.min.y, b.min.y)};
    reach.max = {std::max(reach.max.x, b.max.x), std::max(reach.max.y, b.max.y)};
  }
  const engine::Vec2 margin{BombRocket::kHitRadius, BombRocket::kHitRadius};
  reach = {reach.min - margin, reach.max + margin};
  for (const BombRocket* rocket : rockets) {
    if (rocket->IsFlying() && reach.Contains(rocket->transform().position().xy())) return true;
  }
  return false;
}

}  // namespace

bool BombSettling::StillPlaying() const {
  if (_merges > 0 || NormalTile::AnyCollecting()) return true;
  LevelState* manager = LevelState::Instance;
  if (RocketsOverTheBoard(engine(), manager ? manager->Formation : nullptr)) return true;
  for (const BombTile* bomb : engine().FindObjectsOfType<BombTile>()) {
    if (bomb->IsGoingOff()) return true;
  }
  // A move's own gravity fills the holes meanwhile; the pass below comes after it.
  const CollectionHandler* handler = manager ? manager->collectionHandler() : nullptr;
  return handler && handler->IsResolving();
}

engine::Routine BombSettling::Co_BringDownWhenSettled() {
  // At least a frame: a tapped bomb goes off after its tap is heard, and its rockets start next frame.
  do {
    co_await engine::NextFrame();
  } while (StillPlaying());
  _settling = false;
  LevelState* manager = LevelState::Instance;
  if (manager && manager->State == Enums::GameState::Playing && manager->Formation) {
    manager->Formation->BringDownTiles();
  }
}

}  // namespace pourfall
