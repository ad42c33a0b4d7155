/*
 * Waits for a quiet spell in play, then picks a bottle worth tapping and holds a hand in front of
 * it. OnUpdate compares the game clock with two times, the last input and the last report of tiles
 * brought down, and calls TriggerHint once both are old enough. TriggerHint runs
 * BottleNearestBoardCentre, first with PourServesOpenGoal as the filter and then with none. Input
 * clears the triggered flag, which lets the wait begin again.
 */
#include "tutorials/TutorialHint.h"

#include <cmath>
#include <typeinfo>
#include <vector>

#include "board/BackgroundSpawner.h"
#include "board/NormalTile.h"
#include "board/TileFormation.h"
#include "board/TileHelper.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "level/LevelState.h"
#include "ui/GameCanvas.h"
#include "ui/UIGoal.h"

namespace pourfall {

NormalTile* BottleNearestBoardCentre(const std::function<bool(NormalTile*)>& accept) {
  LevelState* manager = LevelState::Instance;
  if (!manager || !manager->Formation) return nullptr;
  const engine::Vec3 centre = BackgroundSpawner::GetFormationCenter();
  NormalTile* best = nullptr;
  float bestDistance = 0;
  for (NormalTile* tile : manager->Formation->NormalTiles()) {
    if (accept && !accept(tile)) continue;
    const engine::Vec3 p = tile->transform().position();
    const float d = std::hypot(p.x - centre.x, p.y - centre.y);
    // Strictly nearer, so the first bottle found keeps its place on a tie.
    if (!best || d < bestDistance) {
      best = tile;
      bestDistance = d;
    }
  }
  return best;
}
namespace {

// In front of the bottle it points at.
constexpr engine::Vec3 kHandOffset{0, 0, -0.55f};

// Held keys or pointer, or a tap that went down and up within this frame.
bool AnyInputThisFrame(const engine::Input& input) {
  return input.pointerHeld() || input.pointerDown() || input.anyKeyHeld();
}

}  // namespace

void TutorialHint::OnEnable() {
  _subscriptions.push_back(TileFormation::OnBroughtDownTiles.Subscribe([this] { RegisterBroughtDownTiles(); }));
}

void TutorialHint::OnDisable() { _subscriptions.clear(); }

void TutorialHint::OnStart() {
  if (handPrefab) _handInstance = engine().Instantiate(*handPrefab);
}

void TutorialHint::RegisterBroughtDownTiles() { _lastTimeBroughtDownTiles = engine().time().time(); }

engine::Object* TutorialHint::hintTarget() const { return _hintTarget.get(); }

void TutorialHint::OnUpdate() {
  const float now = engine().time().time();
  engine::Object* hand = _handInstance.get();
  if (AnyInputThisFrame(engine().input())) {
    _isTriggered = false;
    // Written on every frame of a hold, so the delay counts from the release and not from the
    // press.
    _lastTimeInput = now;
    if (hand) hand->SetActive(false);
  } else if (_isTriggered && _hintTarget) {
    if (hand) {
      hand->SetActive(true);
      hand->transform.SetPosition(_hintTarget->transform.position() + kHandOffset);
    }
  } else if (hand) {
    hand->SetActive(false);
  }

  // A hint keeps its target until input clears the flag; no better bottle is looked for meanwhile.
  if (_isTriggered) return;
  LevelState* manager = LevelState::Instance;
  if (!manager || manager->State != Enums::GameState::Playing) return;
  // Both times start at minus infinity, so the first hint needs no wait once the level is playing.
  if (now < _lastTimeBroughtDownTiles + delay) return;
  if (now < _lastTimeInput + delay) return;
  // The hand was dealt with above, so it moves to the new target on the next update.
  TriggerHint();
}

bool PourServesOpenGoal(NormalTile* bottle) {
  LevelState* manager = LevelState::Instance;
  if (!manager || !manager->GameCanvas || !manager->Formation) return false;
  OrderedSet<NormalTile*> cluster = TileHelper::GetClusterFrom(bottle);
  if (cluster.size() < 2) return false;    // a lone bottle pours nothing
  std::vector<const PlayerTile*> counted;  // tiles beside which a pour lowers an open counter
  for (const UIGoal* goal : manager->GameCanvas->uiGoals()) {
    if (goal->RemainingCount == 0) continue;
    if (goal->GoalType == typeid(NormalTile)) {
      // A goal with no RequiredData takes any colour.
      if (!goal->RequiredData || goal->RequiredData == bottle->Data) return true;
      continue;
    }
    for (PlayerTile* tile : manager->Formation->AllTiles()) {
      // Compares exact types: a tile of a class derived from the goal's type is not counted.
      if (typeid(*tile) == goal->GoalType) counted.push_back(tile);
    }
  }
  // Every bottle of the cluster is tried, as the counted tile may lie beside one far from the tap.
  for (NormalTile* member : cluster) {
    for (const PlayerTile* tile : counted) {
      if (TileHelper::IsNeighbour(member, tile)) return true;
    }
  }
  return false;
}

void TutorialHint::TriggerHint() {
  _isTriggered = true;
  _hintTarget = nullptr;
  // Rather a pour that moves a goal on; else the bottle in the middle, as before.
  NormalTile* best = BottleNearestBoardCentre(PourServesOpenGoal);
  if (!best) best = BottleNearestBoardCentre();
  if (best) _hintTarget = &best->object();
}

}  // namespace pourfall
