#pragma once

#include <optional>
#include <string_view>

namespace pourfall {

// The white mark drawn on a bottle's glass so that no rule of play depends on
// telling colours apart.
enum class TileSymbol { Circle, Triangle, Square, Diamond, Star, Drop, Heart };

// Lower-case names as written in the colour files ("circle", "heart").
std::string_view ToString(TileSymbol symbol);
std::optional<TileSymbol> ParseTileSymbol(std::string_view name);

}  // namespace pourfall
