#pragma once

#include "engine/core/Template.h"

namespace pourfall {

struct LevelData;

// The level's board as a template: a root carrying the TileFormation with
// every authored tile as a child at its cell, built from its own template.
engine::Template MakeFormationTemplate(const LevelData& level);

}  // namespace pourfall
