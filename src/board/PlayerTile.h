#pragma once

#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Notification.h"
#include "engine/physics/Collider2D.h"
#include "level/assets/PrefabReference.h"
#include "level/assets/TileKindId.h"

namespace pourfall {

class FormationSlot;
class LevelState;

// Base of every piece on the board: a scene object with a box collider (its
// footprint in cells) and an animator. Announces tiles as they start and go.
class PlayerTile : public engine::Component {
 public:
  static inline engine::Notification<PlayerTile*> OnSpawned;
  static inline engine::Notification<PlayerTile*> OnDestroyed;

  // Authored.
  bool isStatic = false;
  PrefabReference GoalPrefab;
  bool FlyToGoal = false;

  bool wasSpawnedForDisplayOnly = false;
  bool IsMarkedForCollection = false;
  engine::BoxCollider2D* Collider2D = nullptr;
  engine::Animator* Animator = nullptr;

  // Exactly one cell: only such tiles fall and hold a slot.
  bool canFall() const;
  bool IsStatic() const { return isStatic || !canFall(); }
  FormationSlot* SlotAttachedTo() const;
  LevelState* gameManager() const { return _gameManager; }
  void SetGameManager(LevelState* manager) { _gameManager = manager; }

  // What a hit does to the tile; every kind decides.
  virtual void TakeDamage() = 0;
  // The kind stays on the board to the level's end, whatever hits it. Cells
  // under such a tile that cannot fall refill from just below it, since no
  // bottle will ever come through it from the top.
  virtual bool IsNeverRemoved() const { return false; }
  // Which listed class the tile is: a goal counter finds the tile it shows
  // by it (kGoalKinds). None for a class not listed. A class with a goal
  // returns its own id; a subclass that does not override it passes for its
  // base.
  virtual std::optional<TileKindId> KindId() const { return std::nullopt; }
  // Takes a placement's "params", already checked by its kind when the
  // level was loaded; called as the board is built, before the tile's
  // creation step. A class that reads none ignores them.
  virtual void ApplyParams(const nlohmann::json& params) { (void)params; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  LevelState* _gameManager = nullptr;
};

}  // namespace pourfall
