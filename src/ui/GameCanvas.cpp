/*
 * Builds the goal counters at level start and lowers them as collected notifications arrive.
 * Bottles go through UpdateNormalGoal, which weighs colour, while the other tiles go to
 * UpdateGoal, which matches by class alone. Both work on the one list of counters that the
 * completion check and the totals read, and its order matters because the first match wins. The
 * settings button is handled here too, since opening its panel pauses the game.
 */
#include "ui/GameCanvas.h"

#include <typeinfo>

#include "board/NormalTile.h"
#include "board/PlayerTile.h"
#include "board/TileFormation.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "level/LevelState.h"
#include "level/TimeManager.h"
#include "level/assets/GoalKinds.h"
#include "tiles/BringToBottomTile.h"
#include "tiles/GlassTile.h"
#include "tiles/InfinityTile.h"
#include "tiles/MultiColorTile.h"
#include "tiles/MultiLevelTile.h"
#include "ui/CanvasPoints.h"
#include "ui/UIGoal.h"

namespace pourfall {
namespace {

// Below this time scale the game counts as paused.
constexpr float kPausedTimeScale = 0.01f;

// The first active tile of that class, depth first under `o`.
PlayerTile* FirstTileOfKind(const engine::Object& o, TileKindId kind) {
  // A child's own components are tested before its descendants, and `o` itself is not tested. An
  // inactive child hides its whole subtree from the search.
  for (engine::Object* child : o.children()) {
    if (!child->activeInHierarchy()) continue;
    for (PlayerTile* t : child->GetComponents<PlayerTile>()) {
      if (t->KindId() == kind) return t;
    }
    if (PlayerTile* t = FirstTileOfKind(*child, kind)) return t;
  }
  return nullptr;
}

}  // namespace

void GameCanvas::OnEnable() {
  _subscriptions.push_back(
      LevelState::OnGameStarted.Subscribe([this](GameManager*) { StartLevel(LevelState::Instance); }));
  _subscriptions.push_back(NormalTile::OnCollected.Subscribe([this](NormalTile* t) { UpdateNormalGoal(t); }));
  _subscriptions.push_back(MultiLevelTile::OnCollected.Subscribe([this](MultiLevelTile* t) { UpdateGoal(t); }));
  _subscriptions.push_back(GlassTile::OnCollected.Subscribe([this](GlassTile* t) { UpdateGoal(t); }));
  _subscriptions.push_back(InfinityTile::OnCollected.Subscribe([this](InfinityTile* t) { UpdateGoal(t); }));
  _subscriptions.push_back(BringToBottomTile::OnCollected.Subscribe([this](BringToBottomTile* t) { UpdateGoal(t); }));
  _subscriptions.push_back(MultiColorTile::OnCollected.Subscribe([this](MultiColorTile* t) { UpdateGoal(t); }));
  // The other special tiles' collected notifications subscribe UpdateGoal here
  // as those tiles land.
}

void GameCanvas::OnDisable() { _subscriptions.clear(); }

void GameCanvas::StartLevel(LevelState* gameManager) {
  _gameManager = gameManager;
  _canvas = GetComponent<engine::Canvas>();
  // Set before the counters are spawned, because each of them is handed this canvas.
  if (_canvas) _canvas->worldCamera = engine().mainCamera();
  if (settingsButton) settingsButton->SetActive(SettingsPanelTemplate() != nullptr);
  if (!gameManager || !gameManager->Level || !gameManager->Formation) return;
  const LevelData& level = *gameManager->Level;
  std::vector<NormalTile*> bottles = gameManager->Formation->NormalTiles();
  // One bottle serves as the model for every bottle counter; the colour comes from the data passed
  // beside it. Without bottles no bottle counter is built.
  NormalTile* bottle = bottles.empty() ? nullptr : bottles.front();

  // Null required data marks the any-colour counter. It is spawned ahead of the colour counters,
  // and UpdateNormalGoal depends on that order.
  if (level.RequiredAnyColor != 0 && bottle) {
    SpawnUIGoal(bottle, static_cast<int32_t>(level.RequiredAnyColor), nullptr);
  }
  for (size_t i = 0; i < level.RequiredColors.size(); ++i) {
    uint32_t amount = level.RequiredColors[i].Amount;
    // An entry whose colour never made it into the palette has no counter.
    if (amount == 0 || !bottle || i >= level.FinalDistinctDatas.size()) continue;
    // RequiredColors and FinalDistinctDatas share their index, so entry i's amount goes with
    // colour i.
    SpawnUIGoal(bottle, static_cast<int32_t>(amount), level.FinalDistinctDatas[i]);
  }
  for (const GoalKind& goal : kGoalKinds) {
    // The table holds a pointer to a level field, so one loop reads a different amount for each
    // kind.
    int amount = level.*goal.amount;
    if (amount <= 0 || level.CountOf(goal.tile) == 0) continue;
    // The counter needs a real tile to model, so a kind with no active tile under the formation
    // gets none.
    if (PlayerTile* tile = FirstTileOfKind(gameManager->Formation->object(), goal.tile)) {
      SpawnUIGoal(tile, amount, nullptr);
    }
  }
}

UIGoal* GameCanvas::SpawnUIGoal(PlayerTile* forTile, int32_t initialCount, const TileData* requiredData) {
  // Falls back to the global level state so that a call made before StartLevel can still find the
  // template.
  const LevelState* manager = _gameManager ? _gameManager : LevelState::Instance;
  const engine::Template* prefab =
      manager && manager->prefabs ? PrefabsData::Find(manager->Prefabs().UIGoalPrefab) : nullptr;
  if (!prefab) return nullptr;
  engine::Object* parent = goalsLayoutGroup ? goalsLayoutGroup.get() : &object();
  engine::Object* o = engine().Instantiate(*prefab, parent);
  auto* goal = o->GetComponent<UIGoal>();
  if (!goal) return nullptr;
  goal->Initialize(forTile, initialCount, _canvas ? _canvas : GetComponent<engine::Canvas>(), requiredData);
  _uiGoals.push_back(goal);
  return goal;
}

void GameCanvas::UpdateNormalGoal(NormalTile* tile) {
  bool moved = false;
  // One bottle can lower two counters: with any colour at 10 and its own colour at 4, they end at
  // 9 and 3. Each loop stops at its first match, even one already at zero.
  for (UIGoal* goal : _uiGoals) {
    if (goal->GoalType == typeid(NormalTile) && goal->RequiredData == nullptr) {
      if (goal->RemainingCount != 0) {
        // UpdateGoal searches again by class only, so it reaches the any-colour counter because
        // that one stands before the colour ones.
        UpdateGoal(tile);
        moved = true;
      }
      break;
    }
  }
  for (UIGoal* goal : _uiGoals) {
    if (goal->RequiredData == nullptr || goal->RequiredData != tile->Data) continue;
    if (goal->RemainingCount != 0) {
      goal->LowerRemainingCount();
      if (tile->FlyToGoal) goal->FlyEffect(tile, goal->RequiredData);
      moved = true;
    }
    break;
  }
  // Raised after both loops, so listeners see the lowered counts, and a bottle no counter needed
  // raises nothing.
  if (moved) OnUpdatedNormalGoal.Raise(tile);
}

void GameCanvas::UpdateGoal(PlayerTile* forTile) {
  // Dereferencing gives the tile's runtime class, and the match is exact: a derived tile does not
  // count towards its base class. `forTile` must not be null, as typeid would throw.
  const std::type_index type = typeid(*forTile);
  for (UIGoal* goal : _uiGoals) {
    if (goal->GoalType != type) continue;
    // A finished counter absorbs the tile without going below zero, and later counters of the same
    // class are not tried.
    if (goal->RemainingCount == 0) return;
    goal->LowerRemainingCount();
    if (forTile->FlyToGoal) goal->FlyEffect(forTile, nullptr);
    return;
  }
}

bool GameCanvas::AreAllGoalsCompleted() const {
  for (const UIGoal* goal : _uiGoals) {
    if (goal->RemainingCount != 0) return false;
  }
  return true;
}

int64_t GameCanvas::TotalGoalsRemaining() const {
  int64_t sum = 0;
  for (const UIGoal* goal : _uiGoals) sum += goal->RemainingCount;
  return sum;
}

int64_t GameCanvas::TotalGoals() const {
  int64_t sum = 0;
  for (const UIGoal* goal : _uiGoals) sum += goal->InitialCount;
  return sum;
}

engine::Vec2 GameCanvas::goalsPosition() const {
  if (!goalsLayoutGroup) return {};
  // Before StartLevel has cached the canvas, it is looked up on this object instead.
  const auto* canvas = _canvas ? _canvas : GetComponent<engine::Canvas>();
  engine::Vec3 p = canvas ? UiWorldPosition(*canvas, *goalsLayoutGroup) : goalsLayoutGroup->transform.position();
  return {p.x, p.y};
}

float GameCanvas::scaleFactor() const {
  const auto* canvas = _canvas ? _canvas : GetComponent<engine::Canvas>();
  return canvas ? canvas->scaleFactor() : 1.0f;
}

const engine::Template* GameCanvas::SettingsPanelTemplate() const {
  const LevelState* manager = _gameManager ? _gameManager : LevelState::Instance;
  return manager && manager->prefabs ? PrefabsData::Find(manager->Prefabs().SettingsPanelPrefab) : nullptr;
}

void GameCanvas::SettingsButtonPressed() {
  // Opening the panel sets the scale to 0, so a second press while it is up stops here.
  if (engine::GameTime().timeScale() < kPausedTimeScale) return;
  // One overlay at a time: while a tutorial is up the press is its, not the gear's.
  if (OverlayHoldsScreen && OverlayHoldsScreen()) return;
  const engine::Template* panel = SettingsPanelTemplate();
  if (!panel) return;
  // Reached only once a template is known to exist, so the game is not paused without a panel to
  // show.
  TimeManager::SetTimeScale(0);
  engine().Instantiate(*panel);
}

}  // namespace pourfall
