#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Notification.h"
#include "engine/core/Ref.h"
#include "level/LevelState.h"
#include "tutorials/TutorialBase.h"

namespace engine {
class Object;
struct Template;
}  // namespace engine

namespace pourfall {

class BombTile;
class LevelState;
class NormalTile;
class TutorialCanvas;
class TutorialHint;

// The first tap: only one bottle can be pressed, its cluster is marked and a
// hand points at it. The first pour plays slowed down; the idle hint on the
// same object starts after it.
class Tutorial_Mechanics : public TutorialBase {
 public:
  const engine::Template* handPrefab = nullptr;
  engine::Vec3 handOffset{0, -0.1f, -0.75f};
  const engine::Template* markParticlePrefab = nullptr;
  // The bottle the level names for it (`TutorialTarget`), found when it is created.
  engine::Ref<NormalTile> tileToClick;

  void BeginTutorial(LevelState* gameManager);
  void CheckIfClickedHighlightedTile(NormalTile* clicked);
  TutorialCanvas* tutorialCanvas() const { return _tutorialCanvas.get(); }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Co_WaitAndTrigger(engine::Ref<LevelState> gameManager);

  bool _isAlreadyTriggered = false;
  engine::Ref<TutorialCanvas> _tutorialCanvas;
  engine::Ref<engine::Object> _handInstance;
  std::vector<engine::Subscription> _subscriptions;
};

// The goals panel, over a frozen game; then its follow-up.
class Tutorial_Goals : public TutorialBase {
 public:
  const engine::Template* connectedTutorialPrefab = nullptr;

 protected:
  void OnStart() override;

 private:
  engine::Routine Co_Begin();

  bool _isAlreadyTriggered = false;
  LevelState* _gameManager = nullptr;
  float _scaleFactor = 1;
  engine::Ref<TutorialCanvas> _tutorialCanvas;
  engine::Subscription _canvasClosed;
};

// The move budget, at once, over a paused game.
class Tutorial_Moves : public TutorialBase {
 public:
  void OnTutCanvasDestroyed();

 protected:
  void OnStart() override;

 private:
  bool _isAlreadyTriggered = false;
  engine::Subscription _canvasClosed;
};

// The first bomb to appear: the game stops until it is tapped.
class Tutorial_Bomb : public TutorialBase {
 public:
  void GetGameManager(LevelState* manager);
  void BeginTutorial(BombTile* bombTile);
  void FinishTutorial(BombTile* bombTile);
  TutorialCanvas* tutorialCanvas() const { return _tutorialCanvas.get(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Co_WaitAndTrigger(engine::Ref<BombTile> bombTile);

  bool _isAlreadyTriggered = false;
  engine::Ref<LevelState> _gameManager;
  engine::Ref<TutorialCanvas> _tutorialCanvas;
  engine::RoutineHandle _routine;
  std::vector<engine::Subscription> _subscriptions;
};

// Obstacles, on level 2 only: the marked spot, then the follow-up tap.
class Tutorial_Obstacles_1 : public TutorialBase {
 public:
  // Game time since the level loaded before a tap moves on.
  static constexpr float kEarliestTap = 2.5f;
  const engine::Template* connectedTutorialPrefab = nullptr;

  void GetGameManager(LevelState* manager);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  engine::Routine Co_Begin();

  bool _isAlreadyTriggered = false;
  bool _begun = false;
  LevelState* _gameManager = nullptr;
  std::vector<engine::Subscription> _subscriptions;
};

// The follow-up: tap this one bottle. Its bottle is the one nearest the
// board's middle among those with a neighbour of their colour, so the tap
// pours.
class Tutorial_Obstacles_2 : public TutorialBase {
 public:
  void CheckIfClickedHighlightedTile(NormalTile* clicked);
  NormalTile* goodTile() const { return _goodTile.get(); }

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

 private:
  engine::Ref<TutorialCanvas> _tutorialCanvas;
  engine::Ref<NormalTile> _goodTile;
  std::vector<engine::Subscription> _subscriptions;
};

// The first bottle to become full: what a full bottle does.
class Tutorial_Full : public TutorialBase {
 public:
  void BeginTutorial(NormalTile* fullTile);
  void OnTutCanvasDestroyed();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Co_WaitAndStart(engine::Ref<NormalTile> fullTile);

  bool _isAlreadyTriggered = false;
  engine::Ref<TutorialCanvas> _tutorialCanvas;
  engine::Subscription _canvasClosed;
  std::vector<engine::Subscription> _subscriptions;
};

}  // namespace pourfall
