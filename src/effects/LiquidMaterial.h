#pragma once

#include <memory>

#include "engine/render/Material.h"
#include "level/assets/TileData.h"

namespace pourfall {

// The liquid material of a colour ("Liquid" shader, "_Color" at the surface,
// "_BottomColor" at the bottom, drawn in queue 3001 under the glass), made
// once and shared by every bottle and drop of it.
std::shared_ptr<const engine::Material> LiquidMaterialFor(const TileData& color);

}  // namespace pourfall
