#pragma once

#include <vector>

namespace engine {
class Object;
}

namespace pourfall {

struct TileData;

// Registers the templates of the counting and goal tiles, with their tile
// kinds for level files: "Camera", "Birdhouse", "HeliumTank" (each hit
// counts and the tile stays), "Egg" (collected at the bottom of its column)
// and "MultiColor" (params: "colors", one to four colour entries; its cubes
// are "MultiColorCube"), and the effects they spawn:
// "CameraPhoto", "FlyingBird", "Balloon", "HatchedChick". One cell each;
// every visual sits under a "body" child so animations never move the root.
// Safe to call more than once.
void RegisterGoalTileTemplates();

// Shows a copy of the "MultiColor" template (a goal icon) with these cube
// colours, each with its symbol, in the tile's own cube order; the points
// beyond them are left empty.
void PaintMultiColorIcon(engine::Object& icon, const std::vector<const TileData*>& colors);

}  // namespace pourfall
