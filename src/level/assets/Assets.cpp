/*
 * Finds colours and levels by scanning for an exact id; the first match wins, and no match gives
 * null.
 */
#include "level/assets/Assets.h"

namespace pourfall {

const TileData* Assets::FindColor(std::string_view id) const {
  for (const auto& c : colors) {
    if (c->id == id) return c.get();
  }
  return nullptr;
}

LevelData* Assets::FindLevel(std::string_view id) const {
  for (const auto& l : allLevels) {
    if (l->id == id) return l.get();
  }
  return nullptr;
}

}  // namespace pourfall
