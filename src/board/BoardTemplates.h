#pragma once

#include <memory>

#include "engine/render/Material.h"
#include "level/assets/TileData.h"

namespace pourfall {

// Registers the board's templates by name: "NormalTile" (the bottle) and
// "FormationSlot". Safe to call more than once.
void RegisterBoardTemplates();

// The liquid material of a colour, made once and shared by every bottle of it.
std::shared_ptr<const engine::Material> LiquidMaterialFor(const TileData& color);

}  // namespace pourfall
