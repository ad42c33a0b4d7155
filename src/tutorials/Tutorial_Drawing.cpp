#include "tutorials/Tutorial_Drawing.h"

#include <algorithm>
#include <cmath>

#include "board/BackgroundSpawner.h"
#include "board/NormalTile.h"
#include "board/TileFormation.h"
#include "combo/CPITileMerger.h"
#include "engine/core/Engine.h"
#include "level/GameData.h"
#include "tutorials/TutorialCanvas.h"

namespace pourfall {
namespace {

// Before the canvas comes up: the board has dropped in.
constexpr float kWaitBeforeShowing = 1.0f;
// Around the chain's bottles, canvas units.
constexpr float kHoleMargin = 110;

bool Neighbours(const NormalTile* a, const NormalTile* b) {
  return engine::Distance(a->transform().position().xy(), b->transform().position().xy()) <= CPITileMerger::kReach;
}

// From `start`, step to the nearest unused neighbour that passes `same`,
// preferring one in line with the last step so the chain reads as a stroke.
std::vector<NormalTile*> GrowChain(NormalTile* start, const std::vector<NormalTile*>& board, bool sameColour) {
  std::vector<NormalTile*> chain{start};
  while (chain.size() < Tutorial_Drawing::kChainLength) {
    NormalTile* end = chain.back();
    NormalTile* next = nullptr;
    float bestScore = 0;
    for (NormalTile* t : board) {
      if (std::find(chain.begin(), chain.end(), t) != chain.end() || !Neighbours(end, t)) continue;
      if (sameColour && t->Data != start->Data) continue;
      const engine::Vec2 step = t->transform().position().xy() - end->transform().position().xy();
      float score = step.Length();
      if (chain.size() >= 2) {
        const engine::Vec2 last =
            end->transform().position().xy() - chain[chain.size() - 2]->transform().position().xy();
        score += (step - last).Length();  // 0 when it carries straight on
      }
      if (!next || score < bestScore) {
        next = t;
        bestScore = score;
      }
    }
    if (!next) break;
    chain.push_back(next);
  }
  return chain;
}

}  // namespace

std::vector<NormalTile*> Tutorial_Drawing::ChainToShow(const TileFormation& formation) {
  std::vector<NormalTile*> board;
  for (NormalTile* t : formation.NormalTiles()) {
    if (t->SlotAttachedTo() && !t->IsMarkedForCollection) board.push_back(t);
  }
  const engine::Vec3 centre = BackgroundSpawner::GetFormationCenter();
  auto fromCentre = [&centre](const NormalTile* t) {
    const engine::Vec3 p = t->transform().position();
    return std::hypot(p.x - centre.x, p.y - centre.y);
  };
  std::stable_sort(board.begin(), board.end(),
                   [&](const NormalTile* a, const NormalTile* b) { return fromCentre(a) < fromCentre(b); });
  for (bool sameColour : {true, false}) {
    std::vector<NormalTile*> best;
    for (NormalTile* start : board) {
      std::vector<NormalTile*> chain = GrowChain(start, board, sameColour);
      if (chain.size() > best.size()) best = std::move(chain);
      if (best.size() == kChainLength) break;
    }
    if (best.size() >= 2) return best;
  }
  return {};
}

void Tutorial_Drawing::OnEnable() {
  _subscriptions.push_back(
      LevelState::OnGameStarted.Subscribe([this](GameManager*) { TryBeginTutorial(LevelState::Instance); }));
  _subscriptions.push_back(CPITileMerger::OnChainReleased.Subscribe([this](size_t n) { OnChainReleased(n); }));
}

void Tutorial_Drawing::OnDisable() { _subscriptions.clear(); }

void Tutorial_Drawing::TryBeginTutorial(LevelState* gameManager) {
  // Shown on a level that went (a retry while it was up) but never answered: ask again.
  if (_isAlreadyTriggered && !_routine.IsRunning() && !_tutorialCanvas) _isAlreadyTriggered = false;
  if (_isAlreadyTriggered || !gameManager || !gameManager->Level || !gameManager->Level->DragToConnect) return;
  _isAlreadyTriggered = true;
  _routine = StartRoutine(Co_WaitAndShow(gameManager));
}

engine::Routine Tutorial_Drawing::Co_WaitAndShow(engine::Ref<LevelState> gameManager) {
  co_await engine::Wait(kWaitBeforeShowing);
  if (!gameManager || !gameManager->Formation) co_return;
  const std::vector<NormalTile*> chain = ChainToShow(*gameManager->Formation);
  if (chain.empty()) co_return;  // nothing to draw on: the next drawing level asks
  std::vector<engine::Vec2> points;
  for (NormalTile* t : chain) points.push_back(CanvasPointFor(t->transform().position()));
  // The hand shows one chain, but any chain the player draws will do: a
  // tutorial that forced a short chain would cost a move on a tight level.
  std::vector<engine::Collider2D*> colliders;
  for (NormalTile* t : gameManager->Formation->NormalTiles()) {
    if (t->Collider2D) colliders.push_back(t->Collider2D);
  }
  engine::Vec2 low = points.front(), high = points.front();
  for (engine::Vec2 p : points) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  const float scale = GameCanvasScale();
  highlighterSize = (high - low) / (scale > 0 ? scale : 1) + engine::Vec2{kHoleMargin, kHoleMargin};
  const engine::Vec2 middle = (low + high) * 0.5f;
  _tutorialCanvas = ShowCanvas(colliders, textYPos * scale, middle, points, /*handTracesPath=*/true);
}

void Tutorial_Drawing::OnChainReleased(size_t bottles) {
  // A press on one bottle pours nothing together: the canvas keeps asking.
  if (!_tutorialCanvas || bottles < 2) return;
  _tutorialCanvas->Continue();
  _tutorialCanvas = nullptr;
  GameData::SetDrawingTutorialCompleted(true);
  _subscriptions.clear();
  engine().Destroy(&object());
}

}  // namespace pourfall
