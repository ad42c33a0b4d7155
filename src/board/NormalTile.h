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
  void TakeDamage() override;
  void SelfDestroy();

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  float _fillPercentage = 0;
};

}  // namespace pourfall
