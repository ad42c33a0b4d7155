#include "board/CollectionHandler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/FormationSlot.h"
#include "board/NormalTile.h"
#include "board/TileFormation.h"
#include "board/TileHelper.h"
#include "effects/LiquidDrop.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "level/LevelState.h"

namespace pourfall {
namespace {

using engine::Ref;
using engine::Vec3;

// Drops fly in front of the bottles.
constexpr Vec3 kDropOffset{0, 0, -0.75f};
constexpr Vec3 kMarkOffset{0, 0, -0.2f};
constexpr Vec3 kGiveNeighboursOffset{0, 0, -0.5f};

void SetInteractions(Enums::InteractionState state) {
  if (LevelState* manager = LevelState::Instance) manager->InteractionsState = state;
}

void BringDownTiles() {
  if (LevelState* manager = LevelState::Instance; manager && manager->Formation) manager->Formation->BringDownTiles();
}

float TravelDuration() {
  LevelState* manager = LevelState::Instance;
  return manager ? manager->Config().LiquidTravelDuration : 0.0f;
}

bool IsFull(const NormalTile& bottle, const ConfigData& config) {
  return bottle.FillPercentage() >= config.ConsideredFull;
}

}  // namespace

void CollectionHandler::OnEnable() {
  _subscriptions.push_back(NormalTile::OnClicked.Subscribe([this](NormalTile* tile) { HandleTileClicked(tile); }));
  _subscriptions.push_back(TileFormation::OnBroughtDownTiles.Subscribe([this] { SpreadFullTiles(); }));
}

void CollectionHandler::OnDisable() { _subscriptions.clear(); }

void CollectionHandler::HandleTileClicked(NormalTile* tileClicked) {
  if (!tileClicked) return;
  SetInteractions(Enums::InteractionState::Locked);

  std::vector<NormalTile*> others;
  for (NormalTile* t : TileHelper::GetClusterFrom(tileClicked)) {
    if (t != tileClicked) others.push_back(t);
  }
  if (others.empty()) {
    SetInteractions(Enums::InteractionState::Unlocked);
    tileClicked->RefuseTap();
    OnCollectionFailed.Raise();
    return;
  }

  // Nearest first; equal distances keep the cluster's order.
  Vec3 at = tileClicked->transform().position();
  std::stable_sort(others.begin(), others.end(), [at](NormalTile* a, NormalTile* b) {
    return engine::BoardDistance(a->transform().position(), at) < engine::BoardDistance(b->transform().position(), at);
  });
  OrderedSet<NormalTile*> from;
  for (NormalTile* t : others) from.Add(t);
  StartRoutine(Co_MoveLiquidsTo(std::move(from), tileClicked));
}

void CollectionHandler::SpreadFullTiles() {
  LevelState* manager = LevelState::Instance;
  if (!manager) return;
  if (manager->Config().DisableLiquidSpread) {
    // No spread pass will end this move: it is over with its gravity pass.
    SetInteractions(Enums::InteractionState::Unlocked);
    OnCollectionFinished.Raise();
    return;
  }
  StartRoutine(Co_SpreadFullTiles());
}

void CollectionHandler::MarkTileForCollection(NormalTile* tile) {
  if (!tile) return;
  tile->IsMarkedForCollection = true;
  // The ring around a marked bottle is there to be seen, and nothing else.
  const engine::Template* marker =
      tile->Data && engine().framesDrawn() ? PrefabsData::Find(tile->Data->MarkParticlesPrefab) : nullptr;
  if (marker) {
    engine().Instantiate(*marker, tile->transform().position() + kMarkOffset, 0, &tile->object());
  }
  if (tile->Animator) tile->Animator->SetTrigger("PreCollect");
}

engine::Routine CollectionHandler::Co_MoveLiquidsTo(OrderedSet<NormalTile*> from, NormalTile* to) {
  InFlight inFlight(*this);
  // Bottles can be destroyed while this waits (bombs): hold them by Ref from here on.
  Ref<NormalTile> target(to);
  std::vector<Ref<NormalTile>> pouring(from.begin(), from.end());
  std::vector<Ref<NormalTile>> poured;

  OnCollectionStarted.Raise();
  MarkTileForCollection(to);

  float previous = -std::numeric_limits<float>::infinity();
  for (const Ref<NormalTile>& ref : pouring) {
    if (!target) break;  // nothing left to pour into: the rest stay on the board
    if (!ref) continue;
    float d = engine::BoardDistance(ref->transform().position(), target->transform().position());
    if (std::fabs(d - previous) > kRingTolerance) {
      co_await engine::Wait(kRingDelay);
      if (!target) break;
      if (!ref) continue;
    }
    NormalTile* b = ref.get();
    MarkTileForCollection(b);
    StartRoutine(Co_MoveLiquid(b, target.get(), b->FillPercentage()));
    if (FormationSlot* slot = b->SlotAttachedTo()) slot->DetachTile();
    b->SetFillPercentage(0);
    poured.push_back(ref);
    previous = d;
  }

  co_await engine::Wait(TravelDuration());
  SetInteractions(Enums::InteractionState::Unlocked);
  for (const Ref<NormalTile>& b : poured) {
    if (b) b->Collect();
  }
  co_await engine::Wait(TravelDuration());
  inFlight.Release();  // the spread pass that gravity starts carries the move on
  BringDownTiles();
}

engine::Routine CollectionHandler::Co_MoveLiquid(NormalTile* from, NormalTile* to, float percentageToAdd) {
  if (!from || !to) co_return;
  InFlight inFlight(*this);
  Ref<NormalTile> target(to);
  // Both ends are taken now; the drop does not follow a bottle that moves.
  Vec3 start = from->transform().position() + kDropOffset;
  Vec3 end = to->transform().position() + kDropOffset;
  if (LevelState* manager = LevelState::Instance) {
    // On the controller, so the drop finishes even if this handler goes first.
    engine::RoutineHandle drop = manager->StartRoutine(Co_MoveLiquidDrop(manager, to->Data, start, end));
    co_await drop;
  }
  if (target) target->SetFillPercentage(target->FillPercentage() + percentageToAdd);
}

engine::Routine CollectionHandler::Co_SpreadFullTiles() {
  InFlight inFlight(*this);
  co_await engine::Wait(kSpreadDelay);
  LevelState* manager = LevelState::Instance;
  if (!manager || !manager->Formation) co_return;
  const ConfigData& config = manager->Config();
  TileFormation& formation = *manager->Formation;

  std::vector<NormalTile*> full;
  for (NormalTile* t : formation.NormalTiles()) {
    if (IsFull(*t, config)) full.push_back(t);
  }
  if (full.empty()) {
    inFlight.Release();  // over before the decision it asks for
    SetInteractions(Enums::InteractionState::Unlocked);
    OnCollectionFinished.Raise();
    co_return;
  }

  for (NormalTile* f : full) {
    // Each collection takes its bottle off the board at once, so the board is read afresh for every full bottle.
    std::vector<NormalTile*> board = formation.NormalTiles();
    if (std::find(board.begin(), board.end(), f) == board.end()) continue;  // already taken off by a reaction
    std::vector<NormalTile*> targets;
    for (NormalTile* t : board) {
      if (t != f && t->Data == f->Data && !IsFull(*t, config)) targets.push_back(t);
    }
    if (targets.empty()) {
      Vec3 at = f->transform().position();
      for (NormalTile* t : board) {
        if (t != f && engine::BoardDistance(t->transform().position(), at) < kNeighbourRadius) targets.push_back(t);
      }
      if (const engine::Template* effect = PrefabsData::Find(manager->Prefabs().GiveNeighboursParticlePrefab)) {
        engine().Instantiate(*effect, at + kGiveNeighboursOffset, 0, nullptr);
      }
    }
    if (!targets.empty()) {
      float share = kSpreadAmount / static_cast<float>(targets.size());
      for (NormalTile* t : targets) StartRoutine(Co_MoveLiquid(f, t, share));
    }
    f->Collect();
  }

  co_await engine::Wait(TravelDuration() + kSpreadSettle);
  inFlight.Release();  // the next spread pass carries the move on
  BringDownTiles();
}

}  // namespace pourfall
