#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/FormationColorer.h"
#include "engine/core/Ref.h"
#include "level/LevelState.h"
#include "ui/LoseScreen.h"
#include "util/SingletonMB.h"

namespace pourfall {

class BoardShuffle;
class BombSettling;
class NormalTile;

// Runs one level: picks it, sets the moves, places its board, and decides
// win and loss after each move; what it keeps of the level, the board reads
// in `LevelState`. Every new level, retry and restart loads the level scene
// again, so each attempt has a fresh controller.
class GameManager : public SingletonMB<GameManager, LevelState> {
 public:
  // A pour, drop or spread pass of some move still runs, or bombs set off
  // still play out before their gravity pass.
  bool MoveInFlight() const;
  bool IsShuffling() const override;
  bool BombsSettling() const override;
  // Nothing still plays out that could change what the decision sees:
  // bottles popping, moves or bombs in flight, tiles falling.
  bool Settled() const;

  void CheckForGameState();
  void HandleBuyExtraTiles();
  void InitializeTile(PlayerTile* tile);
  void SetRandomColorFor(NormalTile* normalTile);
  void CheckForTileForcedColorOnRefill(NormalTile* tile);
  void RestartLevel();
  // Flies one drop of the colour from start to end (effects/LiquidDrop.h).
  engine::Routine Co_MoveLiquidDrop(const TileData* data, engine::Vec3 startPos, engine::Vec3 endPos);

  engine::Object* failScreenInstance() const { return _failScreenInstance.get(); }
  CollectionHandler* collectionHandler() const override { return _collectionHandler.get(); }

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
