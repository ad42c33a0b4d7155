#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Notification.h"
#include "engine/platform/Haptics.h"

namespace pourfall {

class BringToBottomTile;
class InfinityTile;
class MultiLevelTile;
class NormalTile;

// Short vibrations for collections and for the end of a level, one authored
// preset per event. Whether anything vibrates is the haptics switch's
// business, which follows the stored setting; the handlers never look at it.
class HapticsManager : public engine::Component {
 public:
  using Pattern = engine::HapticPattern;

  // Authored; each defaults to the first preset, selection.
  Pattern tileMarked = Pattern::Selection;
  Pattern tilePop = Pattern::Selection;
  Pattern tileLevelCompleted = Pattern::Selection;
  Pattern infinityTileCollected = Pattern::Selection;
  Pattern bringDownTileCollected = Pattern::Selection;
  Pattern drawTile = Pattern::Selection;
  Pattern useTileSuccessfully = Pattern::Selection;
  Pattern useTileFail = Pattern::Selection;
  Pattern bombAppeared = Pattern::Selection;
  Pattern bombExploded = Pattern::Selection;
  Pattern gameWon = Pattern::Selection;
  Pattern gameLost = Pattern::Selection;

  // The game's own choice of presets.
  void UseGamePresets();

  void GameLostHaptic() { Play(gameLost); }
  void GameWonHaptic() { Play(gameWon); }
  void TilePopHaptic(NormalTile*) { Play(tilePop); }
  void TileLevelCompletedHaptic(MultiLevelTile*) { Play(tileLevelCompleted); }
  void InfinityTileCollectedHaptic(InfinityTile*) { Play(infinityTileCollected); }
  void BringDownTileCollectedHaptic(BringToBottomTile*) { Play(bringDownTileCollected); }
  void UseTileFailHaptic(NormalTile*) { Play(useTileFail); }
  // Heard by nothing yet.
  void UseTileSuccessfullyHaptic(NormalTile*) { Play(useTileSuccessfully); }
  void DrawTileHaptic() { Play(drawTile); }

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

 private:
  void Play(Pattern pattern);

  std::vector<engine::Subscription> _subscriptions;
};

}  // namespace pourfall
