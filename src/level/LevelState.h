#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Notification.h"
#include "engine/core/Ref.h"
#include "level/ColumnInfo.h"
#include "level/Enums.h"
#include "level/assets/ConfigData.h"
#include "level/assets/LevelData.h"
#include "level/assets/LevelsData.h"
#include "level/assets/PrefabSpawnInfo.h"
#include "level/assets/PrefabsData.h"
#include "level/assets/TileSetData.h"
#include "util/SingletonMB.h"

namespace pourfall {

class CollectionHandler;
class FormationColorer;
class GameCanvas;
class GameManager;
class InteractionsCounter;
class PlayerTile;
class TileFormation;
struct Assets;

// What the board, its tiles, bombs and effects read of the level being
// played: its data, the moves, the state, the interaction lock, and the
// notifications everyone hears. The level's flow (`GameManager`) derives from
// it, fills it and makes the decisions; only the flow includes the floors
// above.
class LevelState : public SingletonMB<LevelState> {
 public:
  // Raised by the level's one controller, which is also `Instance`.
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
  // The board's colours are being reassigned, the level having had no possible move.
  virtual bool IsShuffling() const { return false; }
  // Bombs set off are still playing out (rockets, flights, shots, merges).
  virtual bool BombsSettling() const { return false; }
  // Every write raises OnRemainingMovesChanged.
  void SetRemainingMoves(uint32_t moves);
  void ConsumeMove();
  void ForceState(Enums::GameState state) { State = state; }
  // Deliberately nothing: the disco bomb hands over the bombs it made.
  void TakeDamageWithDelay(const std::vector<PlayerTile*>& tiles, float delay) {
    (void)tiles;
    (void)delay;
  }
  void SpawnWithDelay(const PrefabSpawnInfo& info, const engine::Transform& transf);

  // The level's palette; none before the flow has drawn it.
  FormationColorer* Colorer() const { return _colorerView; }
  // The pours' handler, found in the scene by the flow.
  virtual CollectionHandler* collectionHandler() const { return nullptr; }

 protected:
  FormationColorer* _colorerView = nullptr;

 private:
  engine::Routine Co_SpawnAfter(const engine::Template* prefab, engine::Vec3 at, float delay);

  uint32_t _remainingMoves = 0;
};

}  // namespace pourfall
