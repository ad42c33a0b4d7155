/*
 * Connects level and tile notifications to the engine's haptics service. While the component is
 * enabled, each subscribed event calls its handler, which passes the matching pattern field to
 * Play. The fields are read at that moment, so a changed preset counts from the next event on.
 */
#include "feedback/HapticsManager.h"

#include "board/NormalTile.h"
#include "engine/core/Engine.h"
#include "level/GameData.h"
#include "level/LevelState.h"
#include "tiles/BringToBottomTile.h"
#include "tiles/InfinityTile.h"
#include "tiles/MultiLevelTile.h"

namespace pourfall {

// Overwrites all twelve authored presets, so changes to single ones belong after this call.
void HapticsManager::UseGamePresets() {
  tileMarked = Pattern::Selection;
  tilePop = Pattern::LightImpact;
  tileLevelCompleted = Pattern::MediumImpact;
  infinityTileCollected = Pattern::MediumImpact;
  bringDownTileCollected = Pattern::HeavyImpact;
  drawTile = Pattern::Selection;
  useTileSuccessfully = Pattern::SoftImpact;
  useTileFail = Pattern::Selection;  // a tick, not an alarm
  bombAppeared = Pattern::MediumImpact;
  bombExploded = Pattern::HeavyImpact;
  gameWon = Pattern::Success;
  gameLost = Pattern::Failure;
}

void HapticsManager::OnEnable() {
  _subscriptions.push_back(LevelState::OnGameLost.Subscribe([this] { GameLostHaptic(); }));
  _subscriptions.push_back(LevelState::OnGameWon.Subscribe([this] { GameWonHaptic(); }));
  // The pop vibration follows OnCollected, while AudioManager's pop sound follows OnPopped.
  _subscriptions.push_back(NormalTile::OnCollected.Subscribe([this](NormalTile* t) { TilePopHaptic(t); }));
  _subscriptions.push_back(NormalTile::OnTapRefused.Subscribe([this](NormalTile* t) { UseTileFailHaptic(t); }));
  _subscriptions.push_back(
      MultiLevelTile::OnLevelCompleted.Subscribe([this](MultiLevelTile* t) { TileLevelCompletedHaptic(t); }));
  _subscriptions.push_back(
      InfinityTile::OnCollected.Subscribe([this](InfinityTile* t) { InfinityTileCollectedHaptic(t); }));
  _subscriptions.push_back(
      BringToBottomTile::OnCollected.Subscribe([this](BringToBottomTile* t) { BringDownTileCollectedHaptic(t); }));
}

// Drops the handlers, which hold `this`, and leaves an empty list for the next OnEnable.
void HapticsManager::OnDisable() { _subscriptions.clear(); }

// Copies the stored setting into the service once, at start; this class does not read it again.
void HapticsManager::OnStart() { engine().Service<engine::Haptics>().SetEnabled(GameData::HapticsSetting()); }

void HapticsManager::Play(Pattern pattern) { engine().Service<engine::Haptics>().Play(pattern); }

}  // namespace pourfall
