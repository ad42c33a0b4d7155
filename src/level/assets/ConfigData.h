#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string_view>
#include <variant>

namespace pourfall {

// The game's tuning. Durations are in seconds. A new asset holds the
// defaults of Fields(), which config.json is read and checked with.
struct ConfigData {
  float LiquidTravelDuration{};  // flight of one drop; also the pause after a pour and after collection
  float DelayAfterCollection{};
  float ConsideredFull{};   // fill fraction at or above which a bottle is full
  float LiquidFillSpeed{};  // how fast the drawn liquid follows the fill fraction
  float DelayAfterWin{};
  float DelayAfterLose{};
  // A duration despite the name: one tile's fall to the slot below, and a
  // refill's drop-in. It has no sensible default, so every config must set it.
  float TilesFallSpeed{};
  float TilesBetweenFallsDelay{};
  float BombsMergeDuration{};
  uint32_t CurrencyForNormalTile{};
  uint32_t CurrencyForLevelTile{};
  uint32_t CurrencyForInfinityTile{};
  uint32_t CurrencyForBringToBottomTile{};
  uint32_t BuyExtraMovesPrice{};
  uint32_t BuyExtraMovesAmount{};
  uint16_t ChangeBackgroundEvery{};  // consecutive levels sharing one background
  bool RefillDisabled{};
  bool DisableLiquidSpread{};

  // Every field at its default.
  ConfigData();

  // Numbers lie in [min, max], or (min, max] when minOpen; whole numbers
  // also within their type.
  struct Range {
    double min = 0;
    bool minOpen = false;
    double max = std::numeric_limits<double>::infinity();
  };
  struct Field {
    std::string_view key;  // the member's name, also its key in config.json
    // The member, whose type is the value's: number, whole number or flag.
    std::variant<float ConfigData::*, uint32_t ConfigData::*, uint16_t ConfigData::*, bool ConfigData::*> member;
    double fallback;  // the default of a new asset; a flag's is 0 or 1
    Range range = {};
    bool required = false;  // no default serves: every config sets it
  };
  static const std::array<Field, 18>& Fields();
};

}  // namespace pourfall
