#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pourfall {

class NormalTile;

// Put by the board on a tutorial it places with a target: the cell, in board
// units, of the bottle the tutorial asks for. The tutorial asks the board for
// that bottle when it is created, with the rest of the board.
class TutorialTarget : public engine::Component {
 public:
  engine::Vec2 cell;

  // The bottle sitting at the cell among the board's children, if any.
  NormalTile* Bottle() const;
};

}  // namespace pourfall
