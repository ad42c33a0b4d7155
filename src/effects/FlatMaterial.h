#pragma once

#include <memory>

#include "engine/render/Drawable.h"
#include "engine/render/Material.h"

namespace pourfall {

// A material of one flat colour ("Unlit") drawn at `queue`. Materials are
// shared read-only, so each colour and queue is made once and handed out again.
std::shared_ptr<const engine::Material> FlatMaterial(engine::Color color, int queue = engine::Drawable::kDefaultQueue);

}  // namespace pourfall
