#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Notification.h"
#include "engine/core/Ref.h"

namespace engine {
class Canvas;
class Object;
struct Template;
}  // namespace engine

namespace pourfall {

class LevelState;
class NormalTile;
class PlayerTile;
class UIGoal;
struct TileData;

// The level's interface root: builds a counter for every goal when the level
// starts, lowers them as tiles are collected (a copy of each counted tile
// flies to its counter) and answers whether every goal is met.
class GameCanvas : public engine::Component {
 public:
  // After a collected bottle lowered at least one counter; once per bottle.
  static inline engine::Notification<NormalTile*> OnUpdatedNormalGoal;
  // Whether an overlay above the canvas holds the screen now, so the gear
  // waits; the tutorials' canvas answers it once one has been shown.
  static inline bool (*OverlayHoldsScreen)() = nullptr;

  // Authored.
  engine::Ref<engine::Object> goalsLayoutGroup;  // parent of the counters, which it arranges
  // Speeds the canvas animations up while authoring; no effect in the game.
  bool goAwayFast = false;
  engine::Ref<engine::Object> movesPoint;
  // Shown only while there is a settings panel for it to open.
  engine::Ref<engine::Object> settingsButton;

  engine::Vec2 goalsPosition() const;
  float scaleFactor() const;
  // True when every counter is done; a canvas without counters has none left.
  virtual bool AreAllGoalsCompleted() const;
  int64_t TotalGoalsRemaining() const;
  int64_t TotalGoals() const;
  const std::vector<UIGoal*>& uiGoals() const { return _uiGoals; }

  void UpdateNormalGoal(NormalTile* tile);
  void UpdateGoal(PlayerTile* forTile);
  UIGoal* SpawnUIGoal(PlayerTile* forTile, int32_t initialCount, const TileData* requiredData);
  // Pauses the game and opens the settings panel, unless already paused, a
  // tutorial is up, or there is no panel to open (a pause nothing can close
  // would be for good).
  void SettingsButtonPressed();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StartLevel(LevelState* gameManager);
  const engine::Template* SettingsPanelTemplate() const;

  LevelState* _gameManager = nullptr;
  std::vector<UIGoal*> _uiGoals;  // children of this canvas: they live as long as it
  engine::Canvas* _canvas = nullptr;
  std::vector<engine::Subscription> _subscriptions;
};

}  // namespace pourfall
