#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bombs/BombTile.h"
#include "engine/core/Notification.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace pourfall {

class NormalTile;

// Goes off by itself when it starts: after a short pause it shoots up to
// four random bottles one after another, and each bottle it hits is
// collected and replaced in its slot by a straight bomb for the player to
// use. Those bombs' rockets pass through other bombs, so one set off alone
// leaves its siblings standing. After the last shot the disco bomb is gone;
// with no bottle to shoot it shoots nothing and stays. Before it goes off it
// pulses for a moment, longer while something holds it (its introduction),
// so the player sees where the shots come from.
class DiscoSpecialBomb : public BombTile {
 public:
  // Authored; the template may change any of them.
  float delayBeforeShoot = 0.3f;  // seconds from the start to the choice of bottles
  float effectDuration = 0.99f;   // the span the shots are spread over
  float shootDuration = 0.1f;     // one shot's flight
  uint32_t bombsAmount = 4;       // bottles shot at most
  // Handed over with the bombs made; the level controller does nothing with it,
  // so the straight bombs wait for a tap.
  float rocketsDelayBeforeExplosion = 0.3f;
  std::string trailPrefab;      // the visible shot
  std::string shotTrailPrefab;  // a line behind each shot; none when empty
  engine::Color shotTrailColor{1, 1, 1, 1};
  TileCollectEffect* spawnEffect = nullptr;
  TileCollectEffect* shootEffect = nullptr;
  TileCollectEffect* endEffect = nullptr;
  static constexpr float kAnnounceSeconds = 1.2f;
  float announceSeconds = kAnnounceSeconds;  // the pulse before it goes off
  engine::Ref<engine::Object> pulsing;       // what swells while it pulses; none: nothing does
  // It waits while this exists (an explanation the player is reading).
  engine::Ref<engine::Object> heldBy;

  // The last shot has been handled; the bomb then finishes itself.
  engine::Notification<> OnLastBombSpawned;

  // Every call starts another round of shots; there is no spent state.
  void TakeDamage() override;
  BombClass Class() const override { return BombClass::Disco; }
  std::optional<TileKindId> KindId() const override { return TileKindId::DiscoSpecialBomb; }
  int TilesInReach(const TileFormation& formation) const override;
  // A round waiting to choose its bottles, or a shot still to land.
  bool IsGoingOff() const override;
  // Only with a bottle left to shoot.
  bool CanGoOff() const override { return !Pool().empty(); }

  // The straight bombs it has made that still exist.
  std::vector<BombTile*> CreatedBombs() const;

  engine::Routine Co_AnnounceThenGoOff();
  engine::Routine Co_DamageSequence();
  engine::Routine Co_ShootToMakeBomb(engine::Ref<NormalTile> tile, float delay, bool isLast);
  void ExplodeAllBombsAndFinish();

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The bottles a shot may choose: on the board and not marked for collection.
  std::vector<NormalTile*> Pool() const;

  std::vector<engine::Ref<BombTile>> _createdBombs;
  // Bottles chosen and marked whose shot has not landed yet.
  std::vector<engine::Ref<NormalTile>> _awaitingShot;
  int _roundsBeforeChoice = 0;  // rounds in their pause before choosing
  engine::Subscription _onLastBombSpawned;
};

}  // namespace pourfall
