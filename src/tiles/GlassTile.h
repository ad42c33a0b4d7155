#pragma once

#include <optional>

#include "board/SpecialTile.h"
#include "engine/core/Math.h"
#include "engine/core/Notification.h"
#include "level/assets/TileData.h"

namespace pourfall {

class Liquid;
class NormalTile;

// A goal tile the player fills: each full bottle collected beside it, and
// each bomb hit, pours one portion of its own liquid into it. Once it holds
// `capacity` portions it leaves the board, counts for the glass goal and pays.
class GlassTile : public SpecialTile {
 public:
  static inline engine::Notification<> OnAddedTo;  // every accepted hit, before the portion lands
  static inline engine::Notification<GlassTile*> OnCollected;

  static constexpr int kDefaultCapacity = 8;
  // Repeated single-precision additions of 1/capacity fall just short of 1.
  static constexpr float kFullTolerance = 0.001f;

  // Authored.
  const TileData* liquidColor = nullptr;  // none: the glass's own water
  int capacity = kDefaultCapacity;

  float desiredFillAmount() const { return _desiredFillAmount; }
  bool isDead() const { return _isDead; }
  engine::Vec3 lastNeighbourPos() const { return _lastNeighbourPos; }
  Liquid* liquid() const { return _liquid; }

  // A bottle was collected somewhere: a full one beside the glass feeds it.
  void CheckIfCollectedNeighbour(NormalTile* tile);
  // One portion.
  void TakeDamage() override;
  std::optional<TileKindId> KindId() const override { return TileKindId::GlassTile; }
  void ApplyParams(const nlohmann::json& params) override;

  // The water every glass holds unless authored otherwise.
  static const TileData& GlassWater();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  Liquid* _liquid = nullptr;
  float _desiredFillAmount = 0;
  bool _isDead = false;
  engine::Vec3 _lastNeighbourPos{0, 0, 0};
  engine::Subscription _onBottleCollected;
};

}  // namespace pourfall
