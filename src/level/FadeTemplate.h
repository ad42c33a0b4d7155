#pragma once

namespace pourfall {

// Registers "FadeCanvas": a full-screen dark overlay whose animator has the
// states "FadeIn" (the level appears, then the overlay removes itself) and
// "FadeOut" (the screen darkens before a reload).
void RegisterFadeTemplate();

}  // namespace pourfall
