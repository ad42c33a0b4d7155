#pragma once

#include "board/PlayerTile.h"
#include "engine/render/MeshRenderer.h"
#include "level/assets/DistinctColor.h"
#include "level/assets/TileData.h"

namespace pourfall {

// The liquid bottle: one colour and an amount of liquid, in bottles.
class NormalTile : public PlayerTile {
 public:
  static inline engine::Notification<NormalTile*> OnSpawned;
  static inline engine::Notification<NormalTile*> OnCollected;

  // Authored.
  DistinctColor ForcedColor;
  engine::MeshRenderer* liquidRenderer = nullptr;
  engine::MeshRenderer* glassRenderer = nullptr;

  const TileData* Data = nullptr;

  float FillPercentage() const { return _fillPercentage; }
  void SetFillPercentage(float value) { _fillPercentage = value; }

  // Gives the bottle its colour and a new random fill level.
  void InitializeData(const TileData* data, GameManager* gameManager);
  // Detaches the bottle from its slot and plays "Collect", whose end calls TakeDamageForAnimator.
  void Collect();
  void TakeDamage() override;
  void TakeDamageForAnimator() { TakeDamage(); }
  void SelfDestroy();
  void DestroyAnimation();
  void WrongTilePressed();
  // The drop-in of a bottle made by a refill: hidden for `delay` seconds, then "FallIn".
  void FallIn(float delay);
  // Switches the bottle's soft-body physics and colliders on or off.
  void EnablePhysics(bool val);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  float _fillPercentage = 0;
};

}  // namespace pourfall
