#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Notification.h"
#include "engine/core/Ref.h"
#include "level/ColumnInfo.h"
#include "level/Enums.h"
#include "level/FormationColorer.h"
#include "level/assets/ConfigData.h"
#include "level/assets/LevelData.h"
#include "level/assets/LevelsData.h"
#include "level/assets/PrefabSpawnInfo.h"
#include "level/assets/PrefabsData.h"
#include "level/assets/TileSetData.h"
#include "ui/LoseScreen.h"
#include "util/SingletonMB.h"

namespace pourfall {

class BoardShuffle;
class BombSettling;
class CollectionHandler;
class GameCanvas;
struct Assets;
class InteractionsCounter;
class NormalTile;
class PlayerTile;
class TileFormation;

// Runs one level: picks it, sets the moves, places its board, keeps the
// state and the interaction lock, and decides win and loss after each move.
// Every new level, retry and restart loads the level scene again, so each
// attempt has a fresh controller.
class GameManager : public SingletonMB<GameManager> {
 public:
  static inline engine::Notification<GameManager*> OnGameStarted;
  static inline engine::Notification<> OnGameWon;
  static inline engine::Notification<> OnGameLost;
  static inline engine::Notification<> OnLevelRestarted;
  static inline engine::Notification<> OnRemainingMovesChanged;

  // Authored by the scene.
  const LevelsData* levels = nullptr;
  const PrefabsData* prefabs = nullptr;
  const ConfigData* config = nullptr;
  const TileSetData* tileSet = nullptr;
  engine::Ref<engine::Object> formationPoint;

  LevelData* Level = nullptr;
  TileFormation* Formation = nullptr;
  pourfall::GameCanvas* GameCanvas = nullptr;
  Enums::GameState State = Enums::GameState::Playing;
  Enums::InteractionState InteractionsState = Enums::InteractionState::Unlocked;
  // Set when the state turns Failed.
  Enums::LossReason LossReason = Enums::LossReason::None;
  std::vector<ColumnInfo> columnInfos;
  pourfall::InteractionsCounter* InteractionsCounter = nullptr;
  // Off in a level played by drawing chains: bottles then take no taps and
  // bombs do not merge (a bomb's own tap still sets it off), while the
  // chains' pours spend moves and win or lose the level.
  bool TapsEnabled = true;
  // Whether a bottle may take a tap now, and bombs merge, as far as the level goes.
  bool TakesTaps() const { return State == Enums::GameState::Playing && TapsEnabled; }

  // Points the four authored asset fields at the loaded assets.
  void UseAssets(const Assets& assets);

  const PrefabsData& Prefabs() const { return *prefabs; }
  const ConfigData& Config() const { return *config; }
  const TileSetData& TileSet() const { return *tileSet; }

  uint32_t RemainingMoves() const { return _remainingMoves; }
  // Playing, unlocked, with moves left and no shuffle showing: a bottle's own tap rules decide the rest.
  bool TakesMoves() const {
    return State == Enums::GameState::Playing && InteractionsState == Enums::InteractionState::Unlocked &&
           _remainingMoves > 0 && !IsShuffling();
  }
  // A pour, drop or spread pass of some move still runs, or bombs set off
  // still play out before their gravity pass.
  bool MoveInFlight() const;
  // The board's colours are being reassigned, the level having had no possible move.
  bool IsShuffling() const;
  // Bombs set off are still playing out (rockets, flights, shots, merges).
  bool BombsSettling() const;
  // Nothing still plays out that could change what the decision sees:
  // bottles popping, moves or bombs in flight, tiles falling.
  bool Settled() const;
  // Every write raises OnRemainingMovesChanged.
  void SetRemainingMoves(uint32_t moves);

  void ConsumeMove();
  void CheckForGameState();
  void HandleBuyExtraTiles();
  void InitializeTile(PlayerTile* tile);
  void SetRandomColorFor(NormalTile* normalTile);
  void CheckForTileForcedColorOnRefill(NormalTile* tile);
  void RestartLevel();
  void ForceState(Enums::GameState state) { State = state; }
  // Deliberately nothing: the disco bomb hands over the bombs it made.
  void TakeDamageWithDelay(const std::vector<PlayerTile*>& tiles, float delay) {
    (void)tiles;
    (void)delay;
  }
  void SpawnWithDelay(const PrefabSpawnInfo& info, const engine::Transform& transf);
  // Flies one drop of the colour from start to end; ends about
  // LiquidTravelDuration later, as the drop starts to disappear.
  engine::Routine Co_MoveLiquidDrop(const TileData* data, engine::Vec3 startPos, engine::Vec3 endPos);

  engine::Object* failScreenInstance() const { return _failScreenInstance.get(); }
  CollectionHandler* collectionHandler() const { return _collectionHandler.get(); }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

 private:
  // The canvas's answer; false, with an error once, when the scene has no canvas.
  bool AreAllGoalsCompleted();
  engine::Routine Co_DecideWhenSettled();
  // With no possible move: a board no shuffle can help is lost.
  bool NoMoveCanEverBePossible() const;
  void ExtraCardsOrLose();
  void Lose(Enums::LossReason reason);
  void InstantiateFade(const char* state);
  engine::Routine Co_Win();
  // The lose card says `headline`; the level reloads once its button is pressed.
  engine::Routine Co_Lose(std::string headline = LoseScreen::kOutOfMoves);
  engine::Routine Co_SpawnAfter(const engine::Template* prefab, engine::Vec3 at, float delay);

  uint32_t _remainingMoves = 0;
  std::unique_ptr<FormationColorer> _colorer;
  engine::Ref<engine::Object> _failScreenInstance;
  bool _reportedNoCanvas = false;
  engine::Ref<CollectionHandler> _collectionHandler;
  bool _decisionWaiting = false;  // Co_DecideWhenSettled runs
  BombSettling* _bombSettling = nullptr;
  BoardShuffle* _shuffle = nullptr;
  std::vector<engine::Subscription> _subscriptions;
};

}  // namespace pourfall
