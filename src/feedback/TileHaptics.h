#pragma once

#include "engine/core/Component.h"
#include "engine/core/Notification.h"
#include "feedback/Haptics.h"

namespace pourfall {

// The vibrations of collected goal tiles: one preset per hit of a camera,
// birdhouse or helium tank, one per egg brought to the bottom. They belong
// with the level's other vibrations; until that manager exists they live here.
class TileHaptics : public engine::Component {
 public:
  // Authored; an unauthored preset is the first kind, selection.
  HapticPreset infinityTileCollected = HapticPreset::Selection;
  HapticPreset bringDownTileCollected = HapticPreset::Selection;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription _onInfinityTile;
  engine::Subscription _onBringToBottomTile;
};

}  // namespace pourfall
