#pragma once

#include <array>
#include <string>

#include "bombs/BombTile.h"

namespace pourfall {

// Fires two rockets along a line: up and down its column, or, turned by -90
// degrees when horizontal, right and left along its row. Each one it starts
// takes the next value of the stored alternation, so straight bombs take
// turns between horizontal and vertical across levels and runs.
class StraightBombTile : public BombTile {
 public:
  static constexpr int kHorizontal = 1;
  // Side damage reaches special tiles this close across the line.
  static constexpr float kSideReach = 1.2f;

  // Authored.
  std::string rocketPrefab;

  // 1 is horizontal; any other value vertical. Fixed when first started.
  int Direction() const { return _direction; }
  bool isVertical = true;

  // Used instead of the stored alternation; only before the bomb first starts.
  void ForceDirection(int direction) { _forcedDirection = direction; }

  void TakeDamage() override { Explode(); }
  void Explode();
  BombClass Class() const override { return BombClass::Straight; }
  std::optional<TileKindId> KindId() const override { return TileKindId::StraightBombTile; }
  int TilesInReach(const TileFormation& formation) const override;

 protected:
  void OnStart() override;

 private:
  // The special tiles right beside the bomb across its line of fire.
  void DamageSideTiles();

  int _direction = -1;
  int _forcedDirection = -1;
  bool _alreadyExploded = false;
  std::array<float, 2> _rocketZDirections{0, 180};
};

}  // namespace pourfall
