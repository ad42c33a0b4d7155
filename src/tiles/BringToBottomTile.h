#pragma once

#include "board/PlayerTile.h"
#include "engine/core/Math.h"
#include "engine/core/Notification.h"

namespace engine {
class Transform;
}

namespace pourfall {

class TileCollectEffect;
class TileFormation;

// A goal tile the player cannot hit: it must be brought down to the bottom of
// its column by clearing what lies beneath it. Arrived there, it is collected
// at once and leaves a gap that a gravity pass closes. Until then every hit
// is ignored, and collected bottles around it mean nothing to it.
class BringToBottomTile : public PlayerTile {
 public:
  static inline engine::Notification<BringToBottomTile*> OnCollected;

  // Probes below the tile this far apart in radius; a cell's centre is
  // 0.5 from its edges, so a probe never reaches the next cell.
  static constexpr float kProbeRadius = 0.25f;
  // Within this board distance of its bottom point the tile has arrived.
  static constexpr float kArrivedDistance = 0.1f;

  engine::Transform* _transform = nullptr;
  TileCollectEffect* collectEffect = nullptr;

  // The lowest cell of the unbroken run of board tiles at and below this one.
  engine::Vec2 GetBottomPosition() const;
  engine::Vec2 bottomPosition() const { return _bottomPosition; }
  bool alreadyCollected() const { return _alreadyCollected; }
  float distFromBottom() const;

  // Collects the tile when it stands at its bottom point; otherwise nothing.
  void TakeDamage() override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  TileFormation* Formation() const;

  engine::Vec2 _bottomPosition;
  bool _alreadyCollected = false;
};

class EggTile : public BringToBottomTile {
 public:
  std::optional<TileKindId> KindId() const override { return TileKindId::EggTile; }
};

}  // namespace pourfall
