#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "level/assets/TileData.h"
#include "level/assets/TileKindId.h"

namespace pourfall {

// One tile of a level's board, as authored.
struct TilePlacement {
  std::string templateName;
  TileKindId kind = TileKindId::NormalTile;  // the tile class it builds
  engine::Vec2 position;                     // centre, in board units (1 per cell), the tiles' span centred on x = 0
  int width = 1;                             // footprint in cells
  int height = 1;
  bool isStatic = false;
  nlohmann::json params = nlohmann::json::object();  // read by the tile's own class
  nlohmann::json::json_pointer paramsAt;             // where they were written, for messages
  const TileData* forcedColor = nullptr;             // bottles only; null: a palette colour
};

// A tutorial the board carries, and the bottle it points at, if any.
struct TutorialPlacement {
  std::string templateName;
  std::optional<engine::Vec2> target;  // centre of the bottle's cell, in board units
};

// A level's board: the grid size and every tile on it, grid cells in reading
// order (top row first) followed by the separately listed tiles. Turning it
// into scene objects is the board's job.
struct FormationSpec {
  int columns = 0;
  int rows = 0;
  std::vector<TilePlacement> tiles;
  // The level-bound tutorials it carries, and the spot an obstacles tutorial
  // points at.
  std::vector<TutorialPlacement> tutorials;
  std::optional<engine::Vec2> highlightPoint;

  // Centre of cell (x, y) of the grid centred on the origin, x counted from the
  // left and y from the bottom (before the tiles' span is centred).
  engine::Vec2 CellCentre(int x, int y) const;
  // Number of tiles whose class is exactly `kind`.
  int CountOf(TileKindId kind) const;
  // Columns spanned from the leftmost tile's left edge to the rightmost tile's
  // right edge; 0 for a board without tiles.
  int ColumnCount() const;
  // The x midway between those two edges; 0 for a board without tiles. Off 0
  // when an edge column of the grid holds no tile.
  float TileSpanCentreX() const;

 private:
  struct Span {
    float left = 0, right = 0;
  };
  Span TileSpan() const;
};

}  // namespace pourfall
