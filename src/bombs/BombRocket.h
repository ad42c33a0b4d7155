#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Notification.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics2D.h"

namespace pourfall {

class PlayerTile;
class TileFormation;

// A rocket a bomb fires: it flies 15 units along its up axis in `duration`
// seconds and, every physics step, hits the board tile under its circle that
// it has not hit before. Its template removes it after the flight.
class BombRocket : public engine::Component {
 public:
  static inline engine::Notification<> OnLaunched;

  BombRocket();
  ~BombRocket() override;
  // Every rocket that exists, in the order they were made (see BombTile::All).
  static const std::vector<BombRocket*>& All();

  static constexpr float kFlight = 15;       // units along its up axis
  static constexpr float kHitRadius = 0.2f;  // of the circle it hits with
  static constexpr float kCastDepth = 0.1f;  // along the board normal

  // Authored.
  float duration = 3;  // seconds of the flight
  engine::LayerMask layerMask = engine::Layers::kDefaultQuery;
  std::string trailPrefab;  // a LiquidTrail that follows the rocket; none when empty
  engine::Color trailColor{1, 1, 1, 1};
  // Removes the rocket when its flight ends. (A delayed removal set at launch
  // would mark it as leaving from the start, and its trail would let go at once.)
  bool removeAfterFlight = false;

  // Right after the rocket is made: the board it may hit, and whether bombs are spared.
  void Initialize(TileFormation* formation, bool killingOtherBombsDisabled);

  bool AlreadyHit(const PlayerTile* tile) const;
  // From its creation to the end of its flight (it may linger after, until its template removes it).
  bool IsFlying() const { return !_landed; }

 protected:
  void OnStart() override;
  void OnFixedStep() override;

 private:
  engine::Routine Co_Fly(engine::Vec3 from, engine::Vec3 to);
  // The tile of the first collider under the circle now, or null.
  PlayerTile* FirstTileHit();
  bool OnBoard(const PlayerTile* tile) const;

  std::vector<engine::Ref<PlayerTile>> _alreadyHit;
  engine::Ref<TileFormation> _formation;
  bool _killingOtherBombsDisabled = false;
  bool _landed = false;
  std::vector<engine::CastHit2D> _hits;  // kept between steps, so a step allocates nothing
};

}  // namespace pourfall
