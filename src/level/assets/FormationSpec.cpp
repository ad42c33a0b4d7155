#include "level/assets/FormationSpec.h"

#include <cmath>

namespace pourfall {

engine::Vec2 FormationSpec::CellCentre(int x, int y) const {
  return {static_cast<float>(x) - (columns - 1) * 0.5f, static_cast<float>(y) - (rows - 1) * 0.5f};
}

int FormationSpec::CountOf(std::string_view className) const {
  int n = 0;
  for (const TilePlacement& t : tiles) {
    if (t.className == className) ++n;
  }
  return n;
}

int FormationSpec::ColumnCount() const {
  if (tiles.empty()) return 0;
  // Leftmost: first of the smallest x; rightmost: last of the largest x.
  const TilePlacement* left = &tiles.front();
  const TilePlacement* right = &tiles.front();
  for (const TilePlacement& t : tiles) {
    if (t.position.x < left->position.x) left = &t;
    if (t.position.x >= right->position.x) right = &t;
  }
  float leftEdge = left->position.x - left->width * 0.5f;
  float rightEdge = right->position.x + right->width * 0.5f;
  return static_cast<int>(std::floor(rightEdge - leftEdge));
}

}  // namespace pourfall
