#pragma once

#include <cstdint>

namespace pourfall {

// The game's tuning. Durations are in seconds.
struct ConfigData {
  float LiquidTravelDuration = 1;  // flight of one drop; also the pause after a pour and after collection
  float DelayAfterCollection = 0.5f;
  float ConsideredFull = 0.96f;  // fill fraction at or above which a bottle is full
  float LiquidFillSpeed = 15;    // how fast the drawn liquid follows the fill fraction
  float DelayAfterWin = 1;
  float DelayAfterLose = 0.5f;
  // A duration despite the name: one tile's fall to the slot below, and a
  // refill's drop-in. It has no sensible default, so every config must set it.
  float TilesFallSpeed = 0;
  float TilesBetweenFallsDelay = 0.015f;
  float BombsMergeDuration = 0.1f;
  uint32_t CurrencyForNormalTile = 1;
  uint32_t CurrencyForLevelTile = 1;
  uint32_t CurrencyForInfinityTile = 1;
  uint32_t CurrencyForBringToBottomTile = 1;
  uint32_t BuyExtraMovesPrice = 150;
  uint32_t BuyExtraMovesAmount = 5;
  uint16_t ChangeBackgroundEvery = 3;  // consecutive levels sharing one background
  bool RefillDisabled = false;
  bool DisableLiquidSpread = false;
};

}  // namespace pourfall
