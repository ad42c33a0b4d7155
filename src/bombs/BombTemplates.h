#pragma once

namespace pourfall {

// Registers the bomb templates and their tile kinds: "StraightBomb",
// "CrossBomb", "TNTBomb", "HelicopterBomb", "HelicopterStraightBomb",
// "HelicopterTNTBomb" and "DiscoBomb" (1 x 1 tiles a level may place), the
// rocket "BombRocket" with its trail "BombRocketTrail", the flash "BombBurst"
// their effects spawn, the helicopter's "HelicopterTrail" and "HelicopterHit",
// and the disco bomb's "DiscoShot" and "DiscoBackdrop". Safe to call more than once.
//
// A bomb: a 1 x 1 box collider, an Animator (an "Idle" breath) and the bomb
// on the root; its look in a "body" child, which the animation scales, so the
// root's collider keeps its size. A dark rounded tile with one accent of its
// own: a pink double arrow along its line (straight), a violet four-way
// arrow (cross), a bundle of red sticks with a lit fuse (TNT), a lime
// helicopter with a turning rotor, carrying a small bomb badge or not, and a
// silver mirror ball (disco).
void RegisterBombTemplates();

}  // namespace pourfall
