#pragma once

#include "effects/LiquidMaterial.h"

namespace pourfall {

// Registers the board's templates by name: "NormalTile" (the bottle),
// "FormationSlot", and the effects they use (effects/EffectTemplates.h).
// Safe to call more than once.
//
// The bottle: a 1 x 1 box collider, an Animator ("Idle", "Collect",
// "PreCollect", "Destroy", "Wrong", "FallIn", and "InCombo" while its bool
// "isInCombo" holds) and the NormalTile on the root; a "container" child
// carrying the liquid, the glass, the colour's symbol and the stack label,
// which the bottle's JellySpring hangs on a soft spring when the bottle
// starts. Animations move and scale the container, never the root, so falls
// can move the root freely.
void RegisterBoardTemplates();

}  // namespace pourfall
