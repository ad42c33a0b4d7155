#pragma once

namespace pourfall {

// Registers the tutorial templates by name: "TutorialCanvas" with its hand
// "TutorialHand", the board's pointing hand "TutorialWorldHand", the
// persistent tutorials ("Tutorial_Bomb", "Tutorial_Drawing" and the tile
// introductions) and the level-bound ones a level's board may carry
// ("Tutorial_Mechanics" with its hint, "Tutorial_Goals", "Tutorial_Moves", "Tutorial_Obstacles_1",
// "Tutorial_Obstacles_2", "Tutorial_Full"). Safe to call more than once.
void RegisterTutorialTemplates();

}  // namespace pourfall
