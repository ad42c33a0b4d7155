#include "board/TutorialTarget.h"

#include "board/NormalTile.h"
#include "engine/core/Object.h"

namespace pourfall {

NormalTile* TutorialTarget::Bottle() const {
  engine::Object* board = object().parent();
  if (!board) return nullptr;
  NormalTile* found = nullptr;
  // The last bottle at the cell, as the board placed them.
  for (engine::Object* child : board->children()) {
    auto* bottle = child->GetComponent<NormalTile>();
    const engine::Vec3 at = child->transform.localPosition();
    if (bottle && at.x == cell.x && at.y == cell.y) found = bottle;
  }
  return found;
}

}  // namespace pourfall
