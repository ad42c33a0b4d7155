#pragma once

#include <memory>

#include "engine/render/Mesh.h"

namespace pourfall {

// The flask outline every bottle is drawn with, in cell units centred on the
// cell: a rounded body about 0.8 wide and 0.72 tall under a short neck, 0.9 in all.
std::shared_ptr<const engine::Mesh> BottleMesh();
// The inside of the flask, a little smaller, where the liquid is drawn.
std::shared_ptr<const engine::Mesh> BottleLiquidMesh();

}  // namespace pourfall
