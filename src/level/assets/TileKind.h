#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "level/assets/JsonReader.h"
#include "level/assets/TileKindId.h"

namespace pourfall {

struct Assets;
struct LevelData;

// What the game knows about a tile template that boards may place: the tile
// class it builds and its footprint in cells. Level files name templates; the
// goal counts and column counts go by class.
struct TileKind {
  std::string templateName;
  TileKindId id = TileKindId::NormalTile;  // the class it builds
  int width = 1;
  int height = 1;
  bool isStatic = false;  // default for placements that do not say
  // The keys its class reads from a placement's "params"; any other is a typo.
  std::vector<std::string> params;
  // Checks the params values that depend on the rest of the level (its
  // colours), at `at`, once the whole level is read; values that stand alone
  // are checked by a TileParamsCheck (below). Null: none depends on the level.
  void (*checkInLevel)(const Json& params, const JsonPointer& at, const LevelData& level, const Assets& assets,
                       FileProblems& problems) = nullptr;
};

// Adds a kind, replacing one with the same template name. "NormalTile" (class
// NormalTile, 1 x 1) is always known; other tile work registers its own.
void RegisterTileKind(TileKind kind);
// Null when no kind has that template name.
const TileKind* FindTileKind(std::string_view templateName);
// Every kind registered so far, by template name (for tools that list them).
std::vector<const TileKind*> AllTileKinds();

// Checks the values of a placement's "params" once their keys have passed,
// reporting each problem through the reader. A kind without one takes any value.
using TileParamsCheck = std::function<void(ObjectReader& params)>;
void RegisterTileParamsCheck(std::string templateName, TileParamsCheck check);
// Null when the kind of that template name checks no values.
const TileParamsCheck* FindTileParamsCheck(std::string_view templateName);

}  // namespace pourfall
