/*
 * Converts symbols to and from their file names through one table, so both directions agree.
 */
#include "level/assets/TileSymbol.h"

#include <array>
#include <utility>

namespace pourfall {
namespace {

constexpr std::array<std::pair<TileSymbol, std::string_view>, 7> kNames = {{
    {TileSymbol::Circle, "circle"},
    {TileSymbol::Triangle, "triangle"},
    {TileSymbol::Square, "square"},
    {TileSymbol::Diamond, "diamond"},
    {TileSymbol::Star, "star"},
    {TileSymbol::Drop, "drop"},
    {TileSymbol::Heart, "heart"},
}};

}  // namespace

// A symbol without a row gives "?", which ParseTileSymbol does not accept back.
std::string_view ToString(TileSymbol symbol) {
  for (const auto& [s, name] : kNames) {
    if (s == symbol) return name;
  }
  return "?";
}

// The match is exact and case-sensitive: "heart" parses, "Heart" gives nullopt.
std::optional<TileSymbol> ParseTileSymbol(std::string_view name) {
  for (const auto& [s, n] : kNames) {
    if (n == name) return s;
  }
  return std::nullopt;
}

}  // namespace pourfall
