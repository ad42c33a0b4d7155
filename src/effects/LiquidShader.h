#pragma once

namespace pourfall {

// Registers the "Liquid" shader: the bottle's liquid mesh cut at a surface
// line. It reads
//   "_FillAmount" (vector)  surface reference point relative to the object:
//                           at the mesh centre when full, one unit lower when empty
//   "_WobbleX" (float)      tilt of the surface in degrees (positive raises the right side)
//   "_Color", "_BottomColor" colours at the surface and at the bottom
// and draws a lighter band along the surface.
void RegisterLiquidShader();

}  // namespace pourfall
