#pragma once

#include <string>
#include <vector>

#include "bombs/BombTile.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
}

namespace pourfall {

// Hits the four tiles around it, then flies to a tile far away and hits
// that: an obstacle or goal tile when the board has one, else a bottle. A
// helicopter may carry a bomb, which it drops and sets off where it lands.
// One with nothing to fly to stays in its slot, spent.
class HelicopterBomb : public BombTile {
 public:
  // Tiles found around a point: colliders within this radius of it.
  static constexpr float kNeighbourRadius = 0.2f;
  // The target is drawn among this many of the farthest candidates.
  static constexpr size_t kFarthestDrawn = 5;

  // Authored.
  float flyDuration = 0.5f;
  std::string neighbourDamageParticlePrefab;    // on each tile hit around the take-off
  TileCollectEffect* detonateEffect = nullptr;  // at take-off
  TileCollectEffect* landEffect = nullptr;      // at landing
  std::string landBombPrefab;                   // the carried bomb; none when empty
  // Plays "FlyCurve" through the flight, beside the root animator's "Fly";
  // its object carries the look, so the curve lifts the look off the straight line.
  engine::Animator* flightAnimator = nullptr;
  // A line behind the look through the flight, so the path reads.
  std::string trailPrefab;
  engine::Color trailColor{1, 1, 1, 1};

  void TakeDamage() override;
  BombClass Class() const override { return BombClass::Helicopter; }
  std::optional<TileKindId> KindId() const override { return TileKindId::HelicopterBomb; }
  int TilesInReach(const TileFormation& formation) const override;
  bool IsGoingOff() const override { return _flying; }
  bool CanGoOff() const override { return !_isAlreadyTriggered; }

  // Hits the tiles one cell above, below, left and right.
  void DamageCrossNeighbours();
  // The tiles whose colliders lie within kNeighbourRadius of the point, on the board or not.
  std::vector<PlayerTile*> GetNeighboursAt(engine::Vec3 position) const;
  // Set off once: flying, landed, or left with nothing to fly to.
  bool IsTriggered() const { return _isAlreadyTriggered; }
  // Where it is flying to; null before take-off or when it had no target.
  PlayerTile* Target() const { return _target.get(); }

 private:
  engine::Routine Co_Fly();
  // Obstacle and goal tiles first, else unmarked bottles; null when neither.
  PlayerTile* ChooseTarget() const;

  bool _isAlreadyTriggered = false;
  bool _flying = false;  // from take-off to landing
  engine::Ref<PlayerTile> _target;
};

}  // namespace pourfall
