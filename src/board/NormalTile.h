#pragma once

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "board/PlayerTile.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/MeshRenderer.h"
#include "level/assets/DistinctColor.h"
#include "level/assets/TileData.h"

namespace engine {
class Rigidbody2D;
class SpringJoint2D;
}  // namespace engine

namespace pourfall {

class BottleLabel;
class Liquid;
struct ConfigData;

// The liquid bottle: one colour and an amount of liquid, in bottles. Turns an
// accepted tap into OnClicked, and leaves the board through its "Collect"
// animation, at whose end it takes its damage.
class NormalTile : public PlayerTile {
 public:
  static inline engine::Notification<NormalTile*> OnSpawned;
  static inline engine::Notification<NormalTile*> OnCollected;
  // As the bottle pops, before its effects: heard by AudioManager.
  static inline engine::Notification<NormalTile*> OnPopped;
  static inline engine::Notification<NormalTile*> OnClicked;
  // Every write of a fill at or above ConsideredFull, for a bottle with a controller.
  static inline engine::Notification<NormalTile*> OnBecameFull;
  // A tap that does nothing (a lone, full or empty bottle, or one tapped while
  // a move resolves): heard by AudioManager and HapticsManager, so the player
  // knows it registered.
  static inline engine::Notification<NormalTile*> OnTapRefused;

  // Seconds between accepted taps on one bottle, measured in the engine's exact time.
  static constexpr double kTapInterval = 0.2;
  // Fill below which a bottle counts as empty and ignores taps.
  static constexpr float kEmpty = 0.01f;
  // Whether a bottle so filled takes a tap: neither empty nor full.
  static bool FillTakesTap(float fill, float consideredFull) { return fill >= kEmpty && fill < consideredFull; }
  // Authored length of "FallIn"; played stretched to the config's TilesFallSpeed.
  static constexpr float kFallInDuration = 0.25f;
  // Length of "Shuffle": the colour changes halfway, while the bottle is smallest.
  static constexpr float kShuffleDuration = 0.5f;

  // Authored.
  DistinctColor ForcedColor;
  engine::MeshRenderer* liquidRenderer = nullptr;
  engine::MeshRenderer* glassRenderer = nullptr;
  engine::MeshRenderer* symbolRenderer = nullptr;  // the colour's mark on the glass
  BottleLabel* stackTextMesh = nullptr;
  engine::Vec3 collectParticleOffset{0, 0, -0.75f};

  const TileData* Data = nullptr;

  float FillPercentage() const { return _fillPercentage; }
  void SetFillPercentage(float value);
  // What the stack label shows: the fill rounded when it is 2 or more, else empty.
  std::string_view StackText() const;
  Liquid* liquid() const { return _liquid; }

  // Gives the bottle its colour and a new random fill level.
  void InitializeData(const TileData* data, LevelState* gameManager);
  // Another colour, same liquid: the look follows, the fill stays.
  void Recolor(const TileData* data);
  // Detaches the bottle from its slot and plays "Collect", whose end calls TakeDamageForAnimator.
  void Collect();
  // Collected but not yet counted: its "Collect" animation still plays.
  bool IsCollecting() const;
  // Whether any bottle of the loaded scenes is still being collected; the
  // goals count it only once its animation ends.
  static bool AnyCollecting();
  void TakeDamage() override;
  std::optional<TileKindId> KindId() const override { return TileKindId::NormalTile; }
  void TakeDamageForAnimator() { TakeDamage(); }
  void SelfDestroy();
  void DestroyAnimation();
  void WrongTilePressed();
  // The drop-in of a bottle made by a refill: hidden for `delay` seconds, then "FallIn".
  void FallIn(float delay);
  // Switches the bottle's soft-body physics and colliders on or off.
  void EnablePhysics(bool val);

  // Whether a tap now would be accepted: the level plays, unlocked, with
  // moves left; the bottle is neither empty nor full and had no tap in the last 0.2 s.
  bool AcceptsTap() const;
  // Shakes the bottle ("Wrong") and raises OnTapRefused; no move is spent.
  void RefuseTap();
  void OnPointerDown() override;
  void OnAnimationEvent(std::string_view name) override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Routine Co_FallIn(float delay);
  void ApplyLook(const TileData& data);
  // The controller's tuning; defaults for a bottle without one (display copies).
  const ConfigData& Config() const;
  // Whether a refused tap deserves the shake: the level is playing and takes
  // taps, the bottle is not part of a move, and this is not the second half
  // of a double tap.
  bool ShowsRefusal() const;

  float _fillPercentage = 0;
  // Exact game time: in single precision, 0.2 s later in a level often reads as less.
  double _lastTimeClicked = -std::numeric_limits<double>::infinity();
  Liquid* _liquid = nullptr;
  long _shownStack = 0;  // the number on the label; 0 when it is empty
  bool _collecting = false;
  // The physics below the bottle, searched for again only when something
  // under it came, went or moved elsewhere: every drop-in switches it twice.
  struct PhysicsParts {
    bool found = false;
    uint64_t version = 0;
    std::vector<engine::Rigidbody2D*> bodies;
    std::vector<engine::SpringJoint2D*> joints;
    std::vector<engine::Collider2D*> colliders;
  };
  PhysicsParts _physics;
};

}  // namespace pourfall
