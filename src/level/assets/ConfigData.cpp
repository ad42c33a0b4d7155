/*
 * Keeps the tuning in one table that ties each JSON key to its member, default, range and required
 * flag. The constructor fills a new object from it, and the asset loader walks the same rows to
 * read config.json, so both follow a change to a row.
 */
#include "level/assets/ConfigData.h"

#include <type_traits>

namespace pourfall {

// A new setting needs a row here and the array size raised here and in the header.
const std::array<ConfigData::Field, 18>& ConfigData::Fields() {
  // key, member, default, range (at least 0 unless given), required
  static constexpr std::array<Field, 18> fields = {{
      {"LiquidTravelDuration", &ConfigData::LiquidTravelDuration, 1},
      {"DelayAfterCollection", &ConfigData::DelayAfterCollection, 0.5},
      {"ConsideredFull", &ConfigData::ConsideredFull, 0.96, {0, true, 1}},
      {"LiquidFillSpeed", &ConfigData::LiquidFillSpeed, 15},
      {"DelayAfterWin", &ConfigData::DelayAfterWin, 1},
      {"DelayAfterLose", &ConfigData::DelayAfterLose, 0.5},
      {"TilesFallSpeed", &ConfigData::TilesFallSpeed, 0, {}, true},
      {"TilesBetweenFallsDelay", &ConfigData::TilesBetweenFallsDelay, 0.015},
      {"BombsMergeDuration", &ConfigData::BombsMergeDuration, 0.1},
      {"CurrencyForNormalTile", &ConfigData::CurrencyForNormalTile, 1},
      {"CurrencyForLevelTile", &ConfigData::CurrencyForLevelTile, 1},
      {"CurrencyForInfinityTile", &ConfigData::CurrencyForInfinityTile, 1},
      {"CurrencyForBringToBottomTile", &ConfigData::CurrencyForBringToBottomTile, 1},
      {"BuyExtraMovesPrice", &ConfigData::BuyExtraMovesPrice, 150},
      {"BuyExtraMovesAmount", &ConfigData::BuyExtraMovesAmount, 5},
      {"ChangeBackgroundEvery", &ConfigData::ChangeBackgroundEvery, 3},
      {"RefillDisabled", &ConfigData::RefillDisabled, 0},
      {"DisableLiquidSpread", &ConfigData::DisableLiquidSpread, 0},
  }};
  return fields;
}

ConfigData::ConfigData() {
  for (const Field& f : Fields()) {
    std::visit(
        [&](auto member) {
          using T = std::remove_reference_t<decltype(this->*member)>;
          // Defaults are stored as double and cast to the member's type: 150 becomes a uint32_t,
          // and 0 becomes false for a flag.
          this->*member = static_cast<T>(f.fallback);
        },
        f.member);
  }
}

}  // namespace pourfall
