/*
 * Computes cell positions, tile counts and the horizontal extent of a board from its current
 * contents. ColumnCount and TileSpanCentreX both derive from TileSpan, so results follow the tiles
 * when their positions change.
 */
#include "level/assets/FormationSpec.h"

#include <cmath>

namespace pourfall {

engine::Vec2 FormationSpec::CellCentre(int x, int y) const {
  // With 4 columns, x = 0 gives -1.5 and x = 3 gives 1.5.
  return {static_cast<float>(x) - (columns - 1) * 0.5f, static_cast<float>(y) - (rows - 1) * 0.5f};
}

int FormationSpec::CountOf(TileKindId kind) const {
  int n = 0;
  for (const TilePlacement& t : tiles) {
    if (t.kind == kind) ++n;
  }
  return n;
}

FormationSpec::Span FormationSpec::TileSpan() const {
  // Zero edges give both callers their 0.
  if (tiles.empty()) return {};
  // Leftmost: first of the smallest x; rightmost: last of the largest x.
  const TilePlacement* left = &tiles.front();
  const TilePlacement* right = &tiles.front();
  for (const TilePlacement& t : tiles) {
    if (t.position.x < left->position.x) left = &t;
    if (t.position.x >= right->position.x) right = &t;
  }
  return {left->position.x - left->width * 0.5f, right->position.x + right->width * 0.5f};
}

int FormationSpec::ColumnCount() const {
  Span span = TileSpan();
  return static_cast<int>(std::floor(span.right - span.left));
}

float FormationSpec::TileSpanCentreX() const {
  Span span = TileSpan();
  return (span.left + span.right) * 0.5f;
}

}  // namespace pourfall
