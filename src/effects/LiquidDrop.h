#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace pourfall {

class LevelState;
struct TileData;

// Flies one drop of the colour from start to end, for the level's travel
// time; ends about LiquidTravelDuration later, as the drop starts to
// disappear. Run it on the level's controller, so the drop finishes even if
// whoever poured goes first.
engine::Routine Co_MoveLiquidDrop(LevelState* level, const TileData* data, engine::Vec3 startPos, engine::Vec3 endPos);

}  // namespace pourfall
