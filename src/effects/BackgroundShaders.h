#pragma once

namespace pourfall {

// Registers the shaders behind the board:
// "ScreenGradient" fills the whole target with a vertical gradient from
// "_TopColor" to "_BottomColor", whatever the mesh and camera, so every
// window shape is covered; "Backdrop" fills the mesh (a rounded rectangle
// centred on its object) with "_Color" and darkens a band of "_ShadowWidth"
// world units inside its edge by up to "_ShadowAlpha".
void RegisterBackgroundShaders();

}  // namespace pourfall
