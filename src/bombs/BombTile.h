#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "board/PlayerTile.h"
#include "engine/core/Notification.h"
#include "engine/physics/Collider2D.h"

namespace pourfall {

class TileCollectEffect;
class TileFormation;

// The bomb classes the merge table tells apart.
enum class BombClass { Helicopter, Straight, Cross, TNT, Disco };

// "straight", "cross", "TNT", "helicopter", "disco": how dumps and logs name a class.
const char* BombClassName(BombClass kind);

// A tile the player sets off by tapping it. A bomb's tap costs no move and
// ignores the interaction lock; only the level's state and a forced disable
// refuse it, so it is taken in a level played by drawing chains too. Its own
// TakeDamage sets it off.
class BombTile : public PlayerTile {
 public:
  static inline engine::Notification<BombTile*> OnSpawned;
  static inline engine::Notification<BombTile*> OnClicked;
  // Its object was destroyed while its scene was still loaded: after its
  // explosion, a merge, or being replaced in its slot; never by an unload.
  static inline engine::Notification<BombTile*> OnExploded;

  BombTile();
  ~BombTile() override;
  // Every bomb that exists, on the board or off it, active or not, in the
  // order they were made: what a search of every component for bombs finds,
  // for those who look each frame (the lookahead's settling).
  static const std::vector<BombTile*>& All();

  // Played when the bomb goes off; found on the bomb's object or added.
  TileCollectEffect* collectEffect = nullptr;

  // Rockets of this bomb pass through other bombs without setting them off.
  bool KillingOtherBombsDisabled = false;

  virtual BombClass Class() const = 0;
  // The tiles of `formation` its explosion would reach from where it stands,
  // for a player choosing what to tap; an estimate, no chains.
  virtual int TilesInReach(const TileFormation& formation) const = 0;

  // Gone off and still playing out (a flight, shots to come): the board
  // waits for it before it falls.
  virtual bool IsGoingOff() const { return false; }
  // Whether setting it off would still do something: a spent helicopter or
  // a disco ball with no bottle to shoot would not (though either may merge).
  virtual bool CanGoOff() const { return true; }

  // From now on the bomb ignores taps; there is no way back.
  void ForceDisableBomb() { _isForcedDisabled = true; }
  bool IsForcedDisabled() const { return _isForcedDisabled; }
  // Whether a tap now would be accepted: the level plays and the bomb is not disabled.
  bool AcceptsTap() const;
  void OnPointerDown() override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  // The level's board, through the controller.
  TileFormation* Formation() const;
  // One rocket of `rocketPrefab` per angle, 1 unit nearer the camera than the
  // bomb, turned by the angle plus the bomb's own turn.
  void FireRockets(const std::string& rocketPrefab, std::span<const float> angles, bool killingOtherBombsDisabled);
  // Leaves its slot and the board at once.
  void DetachFromBoard();
  // Formation tiles other than this bomb whose box satisfies `reached`.
  int CountTiles(const TileFormation& formation, const std::function<bool(const engine::Bounds2D&)>& reached) const;

  bool _isForcedDisabled = false;
};

}  // namespace pourfall
