#pragma once

#include "effects/LiquidMaterial.h"

namespace pourfall {

// Registers the board's templates by name: "NormalTile" (the bottle),
// "FormationSlot", and the effects they use (effects/EffectTemplates.h).
// Safe to call more than once.
//
// The bottle: a 1 x 1 box collider, an Animator ("Idle", "Collect",
// "PreCollect", "Destroy", "Wrong", "FallIn") and the NormalTile on the root;
// a "container" child (layer "Ignore Raycast") carrying the liquid, the
// glass, the colour's symbol and the stack label, hung as a jelly on a soft
// spring from the frozen "Spring" body beside it. Animations move and scale
// the container, never the root, so falls can move the root freely.
void RegisterBoardTemplates();

}  // namespace pourfall
