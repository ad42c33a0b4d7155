#pragma once

#include "board/PlayerTile.h"

namespace pourfall {

// Base of the obstacle and goal tiles; adds nothing of its own.
class SpecialTile : public PlayerTile {};

}  // namespace pourfall
