#include "tutorials/CoreTutorials.h"

#include "board/NormalTile.h"
#include "board/TileFormation.h"
#include "board/TileHelper.h"
#include "board/TutorialHighlightPoint.h"
#include "board/TutorialTarget.h"
#include "bombs/BombTile.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Canvas.h"
#include "level/GameData.h"
#include "level/LevelState.h"
#include "level/TimeManager.h"
#include "tutorials/TutorialCanvas.h"
#include "tutorials/TutorialHint.h"
#include "ui/CanvasPoints.h"
#include "ui/GameCanvas.h"

namespace pourfall {
namespace {

// Where marks sit on a bottle: in front of its glass.
constexpr engine::Vec3 kMarkOffset{0, 0, -0.55f};
// The first pour, slowed so the player sees the liquid gather.
constexpr float kFirstPourTimeScale = 0.4f;
// Goes with the time scale above: 0.008 s of game time at 0.4 speed is one physics step per 0.02 s
// of real time.
constexpr float kFirstPourFixedStep = 0.008f;
// The highlight's shift from the goals panel and from the moves counter.
constexpr float kGoalsHighlightDrop = 75;
constexpr engine::Vec3 kBombHighlightOffset{0, 0.2f, 0};

engine::Object* FormationObject(const LevelState* manager) {
  return manager && manager->Formation ? &manager->Formation->object() : nullptr;
}

}  // namespace

// --- First tap -------------------------------------------------------------

void Tutorial_Mechanics::OnCreate() {
  // The board placed it with the whole level, so every bottle already stands in its cell.
  if (auto* target = GetComponent<TutorialTarget>(); target && !tileToClick) tileToClick = target->Bottle();
  if (auto* hint = GetComponent<TutorialHint>()) hint->SetEnabled(false);
}

void Tutorial_Mechanics::OnEnable() {
  _subscriptions.push_back(
      LevelState::OnGameStarted.Subscribe([this](GameManager*) { BeginTutorial(LevelState::Instance); }));
  _subscriptions.push_back(
      NormalTile::OnClicked.Subscribe([this](NormalTile* t) { CheckIfClickedHighlightedTile(t); }));
}

void Tutorial_Mechanics::OnDisable() { _subscriptions.clear(); }

void Tutorial_Mechanics::BeginTutorial(LevelState* gameManager) {
  if (_isAlreadyTriggered) return;
  _isAlreadyTriggered = true;
  if (gameManager && gameManager->Formation) {
    for (PlayerTile* tile : gameManager->Formation->AllTiles()) {
      if (tile->Collider2D) tile->Collider2D->SetEnabled(false);
    }
  }
  StartRoutine(Co_WaitAndTrigger(gameManager));
}

engine::Routine Tutorial_Mechanics::Co_WaitAndTrigger(engine::Ref<LevelState> gameManager) {
  co_await engine::Wait(1.1f);
  NormalTile* tile = tileToClick.get();
  // Nothing to ask for, or a level whose bottles take no tap (it draws
  // chains): give the board back rather than wait for a tap that cannot come.
  if (!tile || !gameManager || !gameManager->TakesTaps()) {
    if (gameManager && gameManager->Formation) {
      for (PlayerTile* t : gameManager->Formation->AllTiles()) {
        if (t->Collider2D) t->Collider2D->SetEnabled(true);
      }
    }
    co_return;
  }
  if (tile->Collider2D) tile->Collider2D->SetEnabled(true);
  if (markParticlePrefab) {
    for (NormalTile* member : TileHelper::GetClusterFrom(tile)) {
      engine().Instantiate(*markParticlePrefab, member->transform().position() + kMarkOffset, 0, &member->object());
    }
  }
  const engine::Vec2 at = CanvasPointFor(tile->transform().position());
  // A hand in the world lies under the canvas's dim: without one authored, the canvas shows it, bright.
  std::vector<engine::Vec2> hands;
  if (handPrefab) {
    _handInstance = engine().Instantiate(*handPrefab, tile->transform().position() + handOffset, 0);
  } else {
    hands.push_back(at);
  }
  _tutorialCanvas = ShowCanvas(tile->Collider2D, textYPos * GameCanvasScale(), at, hands);
}

// Other bottles are ignored. The slow motion set here is not undone in this class:
// Tutorial_Full::BeginTutorial returns to full speed when a bottle becomes full. Closing the
// canvas turns the colliders back on.
void Tutorial_Mechanics::CheckIfClickedHighlightedTile(NormalTile* clicked) {
  if (!clicked || clicked != tileToClick.get()) return;
  engine::Time& time = engine().time();
  time.SetTimeScale(kFirstPourTimeScale);
  time.SetFixedDeltaTime(kFirstPourFixedStep);
  if (auto* hint = GetComponent<TutorialHint>()) hint->SetEnabled(true);
  if (_tutorialCanvas) _tutorialCanvas->Continue();
  if (_handInstance) engine().Destroy(_handInstance.get());
  _subscriptions.clear();  // spent: the removal takes effect at the end of the frame
  // Removes only this component, not its object, because the hint just enabled lives on the same
  // object.
  engine().Destroy(this);
}

// --- Goals -----------------------------------------------------------------

void Tutorial_Goals::OnStart() {
  _gameManager = LevelState::Instance;
  if (_gameManager && _gameManager->GameCanvas) {
    _scaleFactor = _gameManager->GameCanvas->scaleFactor();
    if (auto* animator = _gameManager->GameCanvas->GetComponent<engine::Animator>()) engine().Destroy(animator);
  }
  if (_isAlreadyTriggered) return;
  _isAlreadyTriggered = true;
  StartRoutine(Co_Begin());
}

engine::Routine Tutorial_Goals::Co_Begin() {
  co_await engine::Wait(1);
  // The closing tap still works while frozen, since the canvas measures its delay in unscaled
  // time.
  FreezeTutorialTime();
  engine::Vec3 goals{};
  if (_gameManager && _gameManager->GameCanvas) {
    const engine::Vec2 p = _gameManager->GameCanvas->goalsPosition();
    goals = {p.x, p.y, 0};
  }
  engine::Vec2 point = CanvasPointFor(goals);
  // The drop is in canvas units and the point in pixels, hence the scale: at a scale of 2 the
  // highlight moves down 150 pixels.
  point.y -= kGoalsHighlightDrop * _scaleFactor;
  _tutorialCanvas = ShowCanvas(nullptr, textYPos * _scaleFactor, point);
  if (!_tutorialCanvas) {
    RestoreTutorialTime();  // no canvas to close: never leave the game frozen
    co_return;
  }
  // Time is restored before the follow-up is created, so a follow-up that stops time again is not
  // undone. The subscription is a member because it must outlive this routine, which ends here.
  _canvasClosed = _tutorialCanvas->OnDestroyed.Subscribe([this] {
    RestoreTutorialTime();
    if (connectedTutorialPrefab) engine().Instantiate(*connectedTutorialPrefab);
    engine().Destroy(this);
  });
}

// --- Moves -----------------------------------------------------------------

void Tutorial_Moves::OnStart() {
  if (_isAlreadyTriggered) return;
  _isAlreadyTriggered = true;
  TimeManager::SetTimeScale(0);
  text = "You have a limited amount of <color=\"orange\">MOVES</color>!";
  LevelState* manager = LevelState::Instance;
  engine::Vec3 moves{};
  if (manager && manager->GameCanvas && manager->GameCanvas->movesPoint) {
    if (auto* canvas = manager->GameCanvas->GetComponent<engine::Canvas>()) {
      moves = UiWorldPosition(*canvas, *manager->GameCanvas->movesPoint);
    }
  }
  // On the counter itself: a shift down in world units and back up in canvas
  // units only cancels out at one camera size, and ours follows the board.
  TutorialCanvas* canvas = ShowCanvas(nullptr, textYPos * GameCanvasScale(), CanvasPointFor(moves));
  if (!canvas) {
    OnTutCanvasDestroyed();
    return;
  }
  _canvasClosed = canvas->OnDestroyed.Subscribe([this] { OnTutCanvasDestroyed(); });
}

void Tutorial_Moves::OnTutCanvasDestroyed() {
  TimeManager::SetTimeScale(1);
  engine().Destroy(this);
}

// --- First bomb ------------------------------------------------------------

void Tutorial_Bomb::OnEnable() {
  _subscriptions.push_back(
      LevelState::OnGameStarted.Subscribe([this](GameManager*) { GetGameManager(LevelState::Instance); }));
  _subscriptions.push_back(BombTile::OnSpawned.Subscribe([this](BombTile* b) { BeginTutorial(b); }));
  _subscriptions.push_back(BombTile::OnClicked.Subscribe([this](BombTile* b) { FinishTutorial(b); }));
}

void Tutorial_Bomb::OnDisable() { _subscriptions.clear(); }

void Tutorial_Bomb::GetGameManager(LevelState* manager) {
  _gameManager = manager;
  // A canvas that went with its level (a restart while it was up) was never
  // answered: the next bomb asks again.
  if (_isAlreadyTriggered && !_routine.IsRunning() && !_tutorialCanvas) _isAlreadyTriggered = false;
}

// The flag stays set through the waits and while the canvas is up, so further bombs are ignored.
// Co_WaitAndTrigger clears it whenever it gives up, which lets a later bomb start over.
void Tutorial_Bomb::BeginTutorial(BombTile* bombTile) {
  if (_isAlreadyTriggered) return;
  _isAlreadyTriggered = true;
  _routine = StartRoutine(Co_WaitAndTrigger(bombTile));
}

engine::Routine Tutorial_Bomb::Co_WaitAndTrigger(engine::Ref<BombTile> bombTile) {
  // This object outlives the level: read the controller again after each wait.
  LevelState* manager = _gameManager ? _gameManager.get() : LevelState::Instance;
  const float firstWait = manager && manager->config ? manager->Config().DelayAfterCollection : 0.5f;
  co_await engine::Wait(firstWait);
  manager = LevelState::Instance;
  const float secondWait = (manager && manager->config ? manager->Config().TilesFallSpeed : 0) + 0.1f;
  co_await engine::Wait(secondWait);
  manager = LevelState::Instance;
  if (!manager || manager != _gameManager.get() || manager->State != Enums::GameState::Playing) {
    _isAlreadyTriggered = false;
    co_return;
  }
  // A bomb made in the middle of a chain (by a merge or the disco ball) would
  // be shown over a board still going off, frozen: let it all play out first.
  while (manager && manager == _gameManager.get() && manager->BombsSettling()) {
    co_await engine::NextFrame();
    manager = LevelState::Instance;
  }
  engine::Object* formation = FormationObject(manager);
  // The bomb that started it may be gone by now (set off, or swept up by
  // another), off the board, or refuse a tap: then nothing may wait for its
  // tap over a frozen game, and the next bomb asks again. The hand points at
  // the bomb whose tap it waits for.
  if (!manager || manager != _gameManager.get() || manager->State != Enums::GameState::Playing || !formation ||
      !bombTile || !bombTile->AcceptsTap() || !bombTile->object().IsDescendantOf(formation)) {
    _isAlreadyTriggered = false;
    co_return;
  }
  const engine::Vec2 point = CanvasPointFor(bombTile->transform().position() + kBombHighlightOffset);
  _tutorialCanvas = ShowCanvas(bombTile->Collider2D, textYPos * GameCanvasScale(), point, {point});
  if (!_tutorialCanvas) {
    _isAlreadyTriggered = false;
    co_return;
  }
  FreezeTutorialTime();
}

// Taps before the canvas is up do not count and leave the subscriptions in place. Afterwards the
// canvas is closed, time restored and completion recorded before the whole object is destroyed.
void Tutorial_Bomb::FinishTutorial(BombTile* bombTile) {
  (void)bombTile;
  if (!_tutorialCanvas) return;
  _tutorialCanvas->Continue();
  _tutorialCanvas = nullptr;
  RestoreTutorialTime();
  GameData::SetBombTutorialCompleted(true);
  _subscriptions.clear();
  engine().Destroy(&object());
}

// --- Obstacles -------------------------------------------------------------

void Tutorial_Obstacles_1::OnEnable() {
  _subscriptions.push_back(
      LevelState::OnGameStarted.Subscribe([this](GameManager*) { GetGameManager(LevelState::Instance); }));
}

void Tutorial_Obstacles_1::OnDisable() { _subscriptions.clear(); }

void Tutorial_Obstacles_1::GetGameManager(LevelState* manager) {
  _gameManager = manager;
  const int level = manager && manager->Level ? manager->Level->LevelAsInt : 0;
  if (level > 2) {
    engine().Destroy(&object());
  } else if (level == 2 && !_isAlreadyTriggered) {
    _isAlreadyTriggered = true;
    StartRoutine(Co_Begin());
  }
}

engine::Routine Tutorial_Obstacles_1::Co_Begin() {
  // Set before the waits, so OnUpdate already watches for taps while they run, held back only by
  // kEarliestTap.
  _begun = true;
  co_await engine::Wait(0.5f);
  co_await engine::Wait(1.5f);
  engine::Object* formation = FormationObject(_gameManager);
  // Without a marked spot the highlight falls back to the world origin.
  auto* mark = formation ? formation->GetComponentInChildren<TutorialHighlightPoint>() : nullptr;
  const engine::Vec3 at = mark ? mark->transform().position() : engine::Vec3{};
  ShowCanvas(nullptr, textYPos * GameCanvasScale(), CanvasPointFor(at));
}

// Hands over to the follow-up. The canvas from Co_Begin needs no call here, because it was given
// nothing to press and closes itself on a tap anywhere. Clearing the flag first makes sure one
// follow-up is created, even though the object lasts until the end of the frame.
void Tutorial_Obstacles_1::OnUpdate() {
  if (!_begun) return;
  if (engine().time().timeSinceSceneLoad() >= kEarliestTap && engine().input().pointerDown()) {
    _begun = false;
    if (connectedTutorialPrefab) engine().Instantiate(*connectedTutorialPrefab);
    engine().Destroy(&object());
  }
}

void Tutorial_Obstacles_2::OnEnable() {
  _subscriptions.push_back(
      NormalTile::OnClicked.Subscribe([this](NormalTile* t) { CheckIfClickedHighlightedTile(t); }));
}

void Tutorial_Obstacles_2::OnDisable() { _subscriptions.clear(); }

void Tutorial_Obstacles_2::OnStart() {
  LevelState* manager = LevelState::Instance;
  if (!manager || !manager->Formation) return;
  // A bottle whose tap pours, so the tap it asks for teaches something.
  NormalTile* best = BottleNearestBoardCentre([](NormalTile* t) { return TileHelper::GetClusterFrom(t).size() >= 2; });
  if (!best || !manager->TakesTaps()) {
    // No pour on the board to ask for, or no bottle takes a tap: nothing to teach here.
    engine().Destroy(&object());
    return;
  }
  _goodTile = best;
  const engine::Vec2 point = CanvasPointFor(best->transform().position());
  _tutorialCanvas = ShowCanvas(best->Collider2D, textYPos * GameCanvasScale(), point, {point});
}

void Tutorial_Obstacles_2::CheckIfClickedHighlightedTile(NormalTile* clicked) {
  if (!clicked || clicked != _goodTile.get()) return;
  GameData::SetTapOnTileTutorialCompleted(true);
  _subscriptions.clear();
  // Takes effect at the end of the frame, so the canvas reference is still usable on the next
  // line.
  engine().Destroy(&object());
  if (_tutorialCanvas) _tutorialCanvas->Continue();
}

// --- Full bottle -----------------------------------------------------------

void Tutorial_Full::OnEnable() {
  _subscriptions.push_back(NormalTile::OnBecameFull.Subscribe([this](NormalTile* t) { BeginTutorial(t); }));
}

void Tutorial_Full::OnDisable() { _subscriptions.clear(); }

void Tutorial_Full::BeginTutorial(NormalTile* fullTile) {
  if (_isAlreadyTriggered) return;
  _isAlreadyTriggered = true;
  // Ends the slow motion left by the first pour in Tutorial_Mechanics.
  RestoreTutorialTime();
  StartRoutine(Co_WaitAndStart(fullTile));
}

engine::Routine Tutorial_Full::Co_WaitAndStart(engine::Ref<NormalTile> fullTile) {
  // Where the bottle was: it is usually collected during the wait.
  engine::Vec3 at = fullTile ? fullTile->transform().position() : engine::Vec3{};
  co_await engine::Wait(0.5f);
  if (fullTile) at = fullTile->transform().position();
  FreezeTutorialTime();
  _tutorialCanvas = ShowCanvas(nullptr, textYPos * GameCanvasScale(), CanvasPointFor(at));
  // No canvas means no closing event, so time has to be restored here.
  if (!_tutorialCanvas) {
    RestoreTutorialTime();
    co_return;
  }
  _canvasClosed = _tutorialCanvas->OnDestroyed.Subscribe([this] { OnTutCanvasDestroyed(); });
}

// Gives back time only. The object stays, and its flag keeps later full bottles from repeating the
// lesson.
void Tutorial_Full::OnTutCanvasDestroyed() { RestoreTutorialTime(); }

}  // namespace pourfall
