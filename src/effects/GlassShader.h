#pragma once

namespace pourfall {

// Registers the "Glass" shader: a pale translucent outline of the mesh with
// one highlight stripe on its left. Reads "_Color" (the glass tint; alpha sets
// how strong the outline is).
void RegisterGlassShader();

}  // namespace pourfall
