#pragma once

#include <string>

namespace pourfall {

struct Assets;

// --icons: the web app's icons, drawn by the game itself: three of the
// board's bottles, filled with the first liquids, on the dusk background.
// Writes icon-192.png, icon-512.png and icon-maskable-512.png (the bottles
// inside the middle 80 % circle that every launcher's mask keeps) into the
// folder `dir`. The exit code.
int WriteIcons(const std::string& dir, const Assets& assets);

}  // namespace pourfall
