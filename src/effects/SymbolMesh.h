#pragma once

#include <memory>

#include "engine/render/Mesh.h"
#include "level/assets/TileSymbol.h"

namespace pourfall {

// The small mark of a colour drawn on its bottles' glass, centred on (0, 0)
// and about 0.24 units across; one shared mesh per symbol.
std::shared_ptr<const engine::Mesh> SymbolMesh(TileSymbol symbol);

}  // namespace pourfall
