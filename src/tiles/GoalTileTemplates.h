#pragma once

namespace pourfall {

// Registers the templates of the counting and goal tiles, with their tile
// kinds for level files: "Camera", "Birdhouse", "HeliumTank" (each hit
// counts and the tile stays), "Egg" (collected at the bottom of its column)
// and "MultiColor" (params: "colors", one to four colour entries; its cubes
// are "MultiColorCube"), and the effects they spawn:
// "CameraPhoto", "FlyingBird", "Balloon", "HatchedChick". One cell each;
// every visual sits under a "body" child so animations never move the root.
// Safe to call more than once.
void RegisterGoalTileTemplates();

}  // namespace pourfall
