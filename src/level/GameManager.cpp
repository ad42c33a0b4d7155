/*
 * Runs one attempt at a level: places the board, turns the end of each collection into a decision
 * to win, lose, offer extra moves or shuffle, and reloads the scene for the next attempt. The
 * subscriptions made on enable drive it: a collection starting spends a move, and one finishing or
 * failing asks for a decision. Met goals win at once; other decisions wait in a coroutine until
 * the board has settled. The same subscriptions hand spawned tiles their controller and refilled
 * bottles their colour, forced by the level or drawn by the colourer.
 */
#include "level/GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/InteractionsCounter.h"
#include "board/BoardTemplates.h"
#include "board/CollectionHandler.h"
#include "board/FormationBuilder.h"
#include "board/NormalTile.h"
#include "board/TileFormation.h"
#include "bombs/BombSettling.h"
#include "effects/LiquidDrop.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "level/BoardShuffle.h"
#include "level/ColourShuffle.h"
#include "level/GameData.h"
#include "level/PossibleMoves.h"
#include "level/TimeManager.h"
#include "level/assets/Assets.h"
#include "ui/BuyExtraCards.h"
#include "ui/FailScreen.h"
#include "ui/GameCanvas.h"
#include "ui/LoseScreen.h"
#include "ui/SettingsPanel.h"

namespace pourfall {

using engine::Object;

constexpr float kFadeOutToReload = 0.5f;  // seconds

void GameManager::OnCreate() {
  SingletonMB::OnCreate();
  // The scale is set through a static call, so each attempt starts at full speed whatever the last
  // one left behind.
  TimeManager::SetTimeScale(1);
  Level = levels->GetLevelInfo();
  SetRemainingMoves(Level->Moves);
  GameCanvas = engine().FindObjectOfType<pourfall::GameCanvas>();
  _collectionHandler = engine().FindObjectOfType<CollectionHandler>();
  _colorer = std::make_unique<FormationColorer>(this);
  // The base class hands out this raw pointer; `_colorer` keeps the ownership, so the two must be
  // set together.
  _colorerView = _colorer.get();

  int columns = Level->GetColumnCount();
  columnInfos.clear();
  for (int i = 0; i < columns; ++i) {
    // Columns are numbered from 1 and stand one unit apart, centred on x = 0: with 5 columns, the
    // first is at -2.5 + 0 + 0.5 = -2 and the last at 2. The final 0 is the count of forced
    // refills used.
    columnInfos.push_back(
        {static_cast<uint32_t>(i + 1), static_cast<float>(columns) * -0.5f + static_cast<float>(i) + 0.5f, 0});
  }

  InteractionsCounter = object().AddComponent<pourfall::InteractionsCounter>();
  _bombSettling = object().AddComponent<BombSettling>();
  _shuffle = object().AddComponent<BoardShuffle>();

  // The board's template comes from the level's own description.
  engine::Template board = MakeFormationTemplate(*Level);
  // Without a formation point the board stands at the origin with no parent.
  Object* parent = formationPoint.get();
  engine::Vec3 at = parent ? parent->transform.position() : engine::Vec3{};
  Object* formationObject = engine().Instantiate(board, at, 0, parent);
  Formation = formationObject->GetComponent<TileFormation>();
  // Comes last, so that the level, columns, colourer and helper components are already set when
  // the board gets its controller.
  Formation->Initialize(this);
}

void GameManager::OnEnable() {
  _subscriptions.push_back(CollectionHandler::OnCollectionStarted.Subscribe([this] { ConsumeMove(); }));
  _subscriptions.push_back(CollectionHandler::OnCollectionFinished.Subscribe([this] { CheckForGameState(); }));
  _subscriptions.push_back(CollectionHandler::OnCollectionFailed.Subscribe([this] { CheckForGameState(); }));
  _subscriptions.push_back(FailScreen::OnBuySucceeded.Subscribe([this] { HandleBuyExtraTiles(); }));
  _subscriptions.push_back(BuyExtraCards::OnBuySucceeded.Subscribe([this] { HandleBuyExtraTiles(); }));
  _subscriptions.push_back(SettingsPanel::OnRestartPressed.Subscribe([this] { RestartLevel(); }));
  _subscriptions.push_back(PlayerTile::OnSpawned.Subscribe([this](PlayerTile* t) { InitializeTile(t); }));
  _subscriptions.push_back(
      TileFormation::OnTileRefilledFromTop.Subscribe([this](NormalTile* t) { CheckForTileForcedColorOnRefill(t); }));
}

// The handlers capture `this`, while the notifications belong to classes and not to this object,
// so the handles are held only while it is enabled. Enabling again then fills an empty list
// instead of doubling the handlers.
void GameManager::OnDisable() { _subscriptions.clear(); }

void GameManager::OnStart() {
  OnGameStarted.Raise(this);
  InstantiateFade("FadeIn");
}

// Only for show: a missing template or animator means no fade, and the callers carry on.
void GameManager::InstantiateFade(const char* state) {
  const engine::Template* fade = PrefabsData::Find(prefabs->FadeCanvasPrefab);
  if (!fade) return;
  Object* o = engine().Instantiate(*fade, {0, 0, 0});
  if (auto* animator = o->GetComponentInChildren<engine::Animator>()) animator->Play(state);
}

// The order of the checks is the rule of the game. Goals come first, so a last move that meets
// them wins with 0 moves left. A dead board comes before the move count, since buying moves would
// not revive it.
void GameManager::CheckForGameState() {
  // Once won or failed, later events change nothing, so neither ending can start twice.
  if (State != Enums::GameState::Playing) return;
  if (AreAllGoalsCompleted()) {
    State = Enums::GameState::Won;
    StartRoutine(Co_Win());
    return;
  }
  // Bottles still popping count for the goals when they end, and whatever
  // else still plays out ends in a decision of its own: this one waits for all.
  if (!Settled()) {
    // One waiter serves all the events that arrive before the board settles.
    if (!_decisionWaiting) StartRoutine(Co_DecideWhenSettled());
    return;
  }
  // A level played by drawing chains always has a move: a chain of one.
  const bool stuck = TapsEnabled && Formation && !HasPossibleMove(*Formation, Config());
  // An offer already up is the player's to answer.
  if (stuck && !_failScreenInstance && NoMoveCanEverBePossible()) {
    Lose(Enums::LossReason::NoMovePossible);  // more moves could not help
    return;
  }
  // Asked before shuffling: with no moves left, new colours alone would not let the player go on.
  if (RemainingMoves() == 0) {
    ExtraCardsOrLose();
    return;
  }
  if (stuck && !IsShuffling()) _shuffle->Shuffle(*Formation, Config(), GameCanvas);
}

bool GameManager::MoveInFlight() const {
  return (_collectionHandler && _collectionHandler->IsResolving()) || BombsSettling();
}

bool GameManager::BombsSettling() const { return _bombSettling && _bombSettling->IsSettling(); }

bool GameManager::IsShuffling() const { return _shuffle && _shuffle->IsShuffling(); }

bool GameManager::Settled() const {
  return !NormalTile::AnyCollecting() && !MoveInFlight() && !(Formation && Formation->TilesFalling());
}

// `Formation` must be set; the caller asks only when `stuck` holds, which has checked it. Bombs
// can be left out because a stuck board has no bomb move either.
bool GameManager::NoMoveCanEverBePossible() const {
  return !ShuffleCanMakeAPour(MoveBottlesOf(Formation->NormalTiles(), Config()));
}

engine::Routine GameManager::Co_DecideWhenSettled() {
  // Every move ends by asking for a decision; this one only makes sure it is asked once all are over.
  _decisionWaiting = true;
  while (!Settled()) co_await engine::NextFrame();
  // Cleared before deciding, so that a decision which has to wait again can start a new waiter.
  _decisionWaiting = false;
  CheckForGameState();
}

bool GameManager::AreAllGoalsCompleted() {
  if (GameCanvas) return GameCanvas->AreAllGoalsCompleted();
  // A level scene without its canvas has no counters: winning would be free.
  if (!_reportedNoCanvas) engine::Log::Error("level " + Level->id + ": no game canvas, so no goal counts as met");
  _reportedNoCanvas = true;
  return false;
}

void GameManager::ExtraCardsOrLose() {
  if (RemainingMoves() != 0 || _failScreenInstance || State == Enums::GameState::Won) return;
  // Holding exactly the price is enough for the offer: 100 against a price of 100 passes.
  if (GameData::TotalPlayerCurrency() < static_cast<int64_t>(config->BuyExtraMovesPrice)) {
    Lose(Enums::LossReason::OutOfMoves);
    return;
  }
  const engine::Template* screen = PrefabsData::Find(prefabs->FailScreenPrefab);
  if (!screen) {
    // Without an offer screen the player could never go on: treat as lost.
    engine::Log::Warning("no fail screen template \"" + prefabs->FailScreenPrefab + "\"; the level is lost");
    Lose(Enums::LossReason::OutOfMoves);
    return;
  }
  Object* o = engine().Instantiate(*screen, {0, 0, 0});
  if (auto* fail = o->GetComponentInChildren<FailScreen>()) fail->Initialize(this);
  // While this refers to a screen, later checks neither open a second offer nor declare the board
  // dead.
  _failScreenInstance = o;
}

// The state changes before the coroutine starts, so events arriving during the lose delay are
// ignored by `CheckForGameState`.
void GameManager::Lose(Enums::LossReason reason) {
  State = Enums::GameState::Failed;
  LossReason = reason;
  StartRoutine(
      Co_Lose(reason == Enums::LossReason::NoMovePossible ? LoseScreen::kNoMovePossible : LoseScreen::kOutOfMoves));
}

void GameManager::HandleBuyExtraTiles() {
  // One step in the store, so a second game paying meanwhile loses nothing;
  // kept within the stored 32-bit range whatever the price.
  GameData::AddTotalPlayerCurrency(-static_cast<int64_t>(config->BuyExtraMovesPrice));
  // Added in 64 bits and then capped: 4294967293 moves plus 5 gives 4294967295, where a 32-bit sum
  // would wrap round to 2.
  uint64_t moves = static_cast<uint64_t>(RemainingMoves()) + config->BuyExtraMovesAmount;
  SetRemainingMoves(static_cast<uint32_t>(std::min<uint64_t>(moves, UINT32_MAX)));
  State = Enums::GameState::Playing;
}

void GameManager::InitializeTile(PlayerTile* tile) { tile->SetGameManager(this); }

void GameManager::SetRandomColorFor(NormalTile* normalTile) { _colorer->SetColorFor(normalTile); }

// Each column uses up its own forced queue from the front; once that is spent, or if it has none,
// the colour is random. `RefilledSoFar` grows only when a queue entry is used, so with queues of 2
// and 1 the search is skipped after three forced refills.
void GameManager::CheckForTileForcedColorOnRefill(NormalTile* tile) {
  size_t total = 0, used = 0;
  for (const ForcedQueue& q : Level->ForcedFromTop) total += q.ForcedColors.size();
  for (const ColumnInfo& c : columnInfos) used += c.RefilledSoFar;
  if (used < total) {
    float x = tile->transform().position().x;
    for (ColumnInfo& column : columnInfos) {
      // Columns are a whole unit apart, so this tolerance absorbs rounding without ever matching
      // two of them.
      if (std::fabs(column.ColumnXPos - x) >= 0.01f) continue;
      size_t queueIndex = column.ColumnIndex - 1;
      if (queueIndex < Level->ForcedFromTop.size()) {
        const auto& queue = Level->ForcedFromTop[queueIndex].ForcedColors;
        if (column.RefilledSoFar < queue.size()) {
          const DistinctColor& entry = queue[column.RefilledSoFar];
          if (entry.IsRandomData || !entry.ForcedData) {
            SetRandomColorFor(tile);
          } else {
            tile->InitializeData(entry.ForcedData, this);
          }
          // A random entry uses up its place too: with red, random, blue, the third refill is
          // still blue.
          ++column.RefilledSoFar;
          return;
        }
      }
      // The column was found but has nothing left to force, and no other column can match this x.
      break;
    }
  }
  SetRandomColorFor(tile);
}

void GameManager::RestartLevel() {
  // Raised before the load, while the listeners of the current scene are still there.
  OnLevelRestarted.Raise();
  engine().LoadScene(engine().activeScene().buildIndex());
}

engine::Routine GameManager::Co_MoveLiquidDrop(const TileData* data, engine::Vec3 startPos, engine::Vec3 endPos) {
  // The qualified name reaches the free function; unqualified, the lookup would stop at this
  // member.
  return pourfall::Co_MoveLiquidDrop(this, data, startPos, endPos);
}

engine::Routine GameManager::Co_Win() {
  // Recorded before the wait, so the finish does not depend on the win screen appearing.
  GameData::SetLevelsFinished(Level->LevelAsInt);
  OnGameWon.Raise();
  // The scale is read once, as the wait begins: a delay of 2 at time scale 0.5 asks for a wait of
  // 1.
  co_await engine::Wait(config->DelayAfterWin * engine::GameTime().timeScale());
  if (const engine::Template* win = PrefabsData::Find(prefabs->WinScreenPrefab)) engine().Instantiate(*win, {0, 0, 0});
}

// The headline is taken by value because the coroutine uses it after its first wait, when a
// caller's temporary would be gone.
engine::Routine GameManager::Co_Lose(std::string headline) {
  OnGameLost.Raise();
  co_await engine::Wait(config->DelayAfterLose);
  // The player reads why and what was left, and starts again when ready.
  if (const engine::Template* card = engine::Templates::Find(LoseScreen::kTemplate)) {
    // Held as a `Ref` and tested on each frame, so the wait also ends if the screen goes away, and
    // the reload still follows.
    engine::Ref<LoseScreen> screen = engine().Instantiate(*card, {0, 0, 0})->GetComponentInChildren<LoseScreen>();
    if (screen) screen->Initialize(this, std::move(headline));
    while (screen && !screen->TryAgainChosen()) co_await engine::NextFrame();
  }
  InstantiateFade("FadeOut");
  co_await engine::Wait(kFadeOutToReload);
  engine().LoadScene(engine().activeScene().buildIndex());
}

}  // namespace pourfall
