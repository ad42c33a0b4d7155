#include "combo/CPITileMerger.h"

#include <algorithm>

#include "board/CollectionHandler.h"
#include "board/FormationSlot.h"
#include "board/NormalTile.h"
#include "board/TileFormation.h"
#include "bombs/BombTile.h"
#include "combo/CoinTileTouchableArea.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/LineRenderer.h"
#include "level/LevelState.h"
#include "util/Extensions.h"

namespace pourfall {

void CPITileMerger::OnEnable() {
  _subscriptions.push_back(
      LevelState::OnGameStarted.Subscribe([this](GameManager*) { Initialize(LevelState::Instance); }));
  _subscriptions.push_back(
      CoinTileTouchableArea::OnMouseEntered.Subscribe([this](NormalTile* t) { OnMouseOverTileHandler(t); }));
  _subscriptions.push_back(NormalTile::OnSpawned.Subscribe([this](NormalTile* t) { AddGarbage(t); }));
  // Heard during the press itself, before any bottle reports the pointer.
  _subscriptions.push_back(BombTile::OnClicked.Subscribe([this](BombTile*) { _pressSetOffBomb = true; }));
}

void CPITileMerger::OnDisable() { _subscriptions.clear(); }

void CPITileMerger::Initialize(LevelState* gameManager) {
  _gameManager = gameManager;
  if (!gameManager) return;
  if (const engine::Template* line = PrefabsData::Find(gameManager->Prefabs().LinePrefab)) {
    _lineRenderer = engine().Instantiate(*line, {0, 0, 0})->GetComponentInChildren<engine::LineRenderer>();
    if (_lineRenderer) _lineRenderer->points.clear();
  }
  _combo.clear();
  _drawnChain.clear();
  _collectionHandler = GetComponent<CollectionHandler>();
  // Taps are off for the level; its pours still spend moves and decide it.
  gameManager->TapsEnabled = false;
}

void CPITileMerger::AddGarbage(NormalTile* tile) {
  if (tile) Extensions::GetOrAddComponent<CoinTileTouchableArea>(tile->object());
}

std::vector<NormalTile*> CPITileMerger::CurrentCombo() const {
  std::vector<NormalTile*> chain;
  for (const auto& ref : _combo) {
    if (ref) chain.push_back(ref.get());
  }
  return chain;
}

void CPITileMerger::DropGoneBottles() {
  _combo.erase(std::remove_if(_combo.begin(), _combo.end(), [](const engine::Ref<NormalTile>& t) { return !t; }),
               _combo.end());
}

void CPITileMerger::OnMouseOverTileHandler(NormalTile* tile) {
  LevelState* m = _gameManager;
  if (!tile || !m || IsLocked || _pressSetOffBomb || !engine().input().pointerHeld() || m->RemainingMoves() == 0) {
    return;
  }
  // Like a tap: nothing while a pour's drops are still flying, nor once the level is decided.
  if (m->State != Enums::GameState::Playing || m->InteractionsState == Enums::InteractionState::Locked) return;
  DropGoneBottles();

  auto found = std::find(_combo.begin(), _combo.end(), tile);
  bool inChain = found != _combo.end();
  NormalTile* top = _combo.empty() ? nullptr : _combo.back().get();
  bool tooFar = top && engine::BoardDistance(tile->transform().position(), top->transform().position()) > kReach;

  // The first level teaches chains left to right only, and they cannot be shortened.
  if (m->Level && m->Level->LevelAsInt == 1 && top &&
      !(tile->transform().position().x > top->transform().position().x)) {
    return;
  }
  if (!inChain && !tooFar) {
    _combo.emplace_back(tile);
  } else if (inChain) {
    _combo.erase(found + 1, _combo.end());
  }
}

void CPITileMerger::ClearMarks() {
  if (!_gameManager || !_gameManager->Formation) return;
  for (NormalTile* t : _gameManager->Formation->NormalTiles()) t->IsMarkedForCollection = false;
}

void CPITileMerger::OnUpdate() {
  if (!_gameManager) return;
  if (engine().input().pointerDown()) ClearMarks();
  ProcessCurrentCombo();
  if (engine().input().pointerUp()) _pressSetOffBomb = false;
  DrawComboConnection();
}

void CPITileMerger::ProcessCurrentCombo() {
  if (!engine().input().pointerUp()) return;
  ClearMarks();
  StartRoutine(Co_ProcessCurrentCombo());
}

engine::Routine CPITileMerger::Co_ProcessCurrentCombo() {
  // Only bottles still on the board pour: one taken meanwhile (a bomb, a
  // spread pass) must not pour twice or receive into nothing.
  std::vector<NormalTile*> chain;
  for (NormalTile* t : CurrentCombo()) {
    if (t->SlotAttachedTo() && !t->IsMarkedForCollection) chain.push_back(t);
  }
  _combo.clear();
  if (chain.empty() || !_collectionHandler) co_return;
  OnChainReleased.Raise(chain.size());

  NormalTile* target = chain.back();
  OrderedSet<NormalTile*> sources;
  for (size_t i = 0; i + 1 < chain.size(); ++i) sources.Add(chain[i]);
  if (_gameManager) _gameManager->InteractionsState = Enums::InteractionState::Locked;
  StartRoutine(_collectionHandler->Co_MoveLiquidsTo(std::move(sources), target));
}

void CPITileMerger::DrawComboConnection() {
  std::vector<NormalTile*> chain = CurrentCombo();
  // Compared whole, not by length: a bottle lost and one added on the same frame is a new chain too.
  if (chain == _drawnChain) return;

  for (const auto& circle : _circles) {
    if (circle) engine().Destroy(circle.get());
  }
  _circles.clear();
  if (_gameManager && _gameManager->Formation) {
    for (NormalTile* t : _gameManager->Formation->NormalTiles()) {
      if (t->Animator) t->Animator->SetBool(kInComboParameter, false);
    }
  }

  engine::LineRenderer* line = _lineRenderer.get();
  if (line) line->points.assign(chain.size(), {});
  // From the top of the chain down: the line ends up in the first bottle's tint.
  for (size_t i = 0; i < chain.size(); ++i) {
    NormalTile* t = chain[chain.size() - 1 - i];
    if (t->Animator) t->Animator->SetBool(kInComboParameter, true);
    engine::Vec3 at = t->transform().position();
    if (t->Data) {
      if (const engine::Template* marker = PrefabsData::Find(t->Data->MarkParticlesPrefab)) {
        _circles.emplace_back(engine().Instantiate(*marker, at, 0));
      }
    }
    if (line) {
      line->points[i] = {at.x, at.y, at.z - kLineInFront};
      if (t->Data) line->startColor = line->endColor = t->Data->GlassTint;
    }
  }
  _drawnChain = std::move(chain);
}

}  // namespace pourfall
