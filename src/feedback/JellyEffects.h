#pragma once

#include <vector>

#include "effects/SquashAndStretch.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Notification.h"

namespace engine {
class Collider2D;
}

namespace pourfall {

class LevelState;
class NormalTile;
class PlayerTile;
class TNTBombTile;

// Sets the bottles' jelly containers swinging: one push from the middle as
// the level opens, one around every collected bottle and one around every
// TNT blast. Gives every bottle on the board its squash-and-stretch.
class JellyEffects : public engine::Component {
 public:
  // The opening push, from the world origin.
  static constexpr float kStartRadius = 10;
  static constexpr float kStartForce = 5;
  // Around a TNT blast.
  static constexpr float kTNTRadius = 3;
  static constexpr float kTNTForce = 20;
  // Differences shorter than this give no direction to push along.
  static constexpr float kNoDirection = 0.00001f;

  // Authored tuning.
  float radius = 3;    // push radius around a collected bottle
  float maxForce = 1;  // push strength around a collected bottle
  // The containers' bodies sit on "Ignore Raycast".
  engine::LayerMask affectedLayerMask = 1u << engine::Layers::kIgnoreRaycast;
  SquashAndStretch::Settings squash;  // intensity, landEffect, maxScale, minScale, ... as authored

  void Initialize(LevelState* gameManager) { _gameManager = gameManager; }
  // Gives a bottle on the board its squash-and-stretch, configured afresh.
  void AddFallAndLandEffector(PlayerTile* tile);
  void OnNormalTileCollected(NormalTile* tileCollected);
  void OnTNTBombExploded(TNTBombTile* bomb);
  // An impulse of maxForce / distance away from `pos` to every body whose
  // collider on the affected layers overlaps the circle.
  void ExplodeAt(engine::Vec3 pos, float pushRadius, float pushForce);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;

 private:
  LevelState* _gameManager = nullptr;
  std::vector<engine::Collider2D*> _overlaps;  // kept so pushes allocate nothing
  std::vector<engine::Subscription> _subscriptions;
};

}  // namespace pourfall
