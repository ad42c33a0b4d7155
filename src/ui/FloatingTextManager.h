#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Notification.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace pourfall {

class LevelState;
class NormalTile;

// Shows a "+1" in a lightened tint of the liquid over every collected bottle
// that lowered a goal counter, and flies it to a fixed point at the top of
// the board. The first level goes without.
class FloatingTextManager : public engine::Component {
 public:
  static constexpr const char* kText = "+1";

  // Authored.
  engine::Vec3 spawnOffset{0, 0, -1};   // from the bottle to where the text starts
  engine::Vec3 flyEndPos{0, 5.5f, -1};  // where every text ends, in the world
  float flyDuration = 1;                // seconds

  void Initialize(LevelState* manager);
  void SpawnFloatingText(NormalTile* tile);
  // Halfway between the liquid's bottom colour and opaque white, alpha included.
  static engine::Color TextColorFor(engine::Color bottom);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Co_Move(engine::Ref<engine::Object> text);

  LevelState* _manager = nullptr;
  std::vector<engine::Subscription> _subscriptions;
};

}  // namespace pourfall
