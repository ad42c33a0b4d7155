/*
 * Plays one preset for each collected goal tile it hears of; the presets are read when the event
 * fires, so changes to them apply at once.
 */
#include "feedback/TileHaptics.h"

#include "tiles/BringToBottomTile.h"
#include "tiles/InfinityTile.h"

namespace pourfall {

void TileHaptics::OnEnable() {
  _onInfinityTile = InfinityTile::OnCollected.Subscribe([this](InfinityTile*) { Haptics::Play(infinityTileCollected); });
  _onBringToBottomTile =
      BringToBottomTile::OnCollected.Subscribe([this](BringToBottomTile*) { Haptics::Play(bringDownTileCollected); });
}

void TileHaptics::OnDisable() {
  _onInfinityTile.Unsubscribe();
  _onBringToBottomTile.Unsubscribe();
}

}  // namespace pourfall
