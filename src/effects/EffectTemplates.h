#pragma once

namespace pourfall {

// Registers the effect templates the colour files and the catalogue name:
// "LiquidBubble" (the flying drop of a pour), "LiquidTrail" (the line behind
// it), "MarkParticles" (the ring on a bottle chosen by a pour) and
// "DestroyedParticles" (the droplets of a collected bottle). Every effect
// removes itself. Safe to call more than once.
void RegisterEffectTemplates();

}  // namespace pourfall
