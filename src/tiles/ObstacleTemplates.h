#pragma once

namespace pourfall {

// Registers the glasses' and layered tiles' templates by name, with their
// tile kinds for level files (footprint, static, the params they read and
// how those are checked), their break effects and the wardrobe's contents:
//   "Glass" (1 x 1) and "BigGlass" (2 x 2, 12 portions): GlassTile, "capacity";
//   "Box", "Brick", "Gift", "Jar", "Safe" (1 x 1) and "Wardrobe" (1 x 2, "content"):
//   their MultiLevelTile class, "layers" and "startingHealth".
// Layers are drawn as nested rings around the tile's core, so the rings left
// can be counted. Safe to call more than once.
void RegisterObstacleTemplates();

}  // namespace pourfall
