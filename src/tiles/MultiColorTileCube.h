#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
class Object;
}  // namespace engine

namespace pourfall {

struct TileData;

// One small cube of a multi-colour tile, in one liquid colour. It carries its
// colour's symbol, so it can be matched without telling colours apart.
class MultiColorTileCube : public engine::Component {
 public:
  // Authored: the mark drawn on the cube; it takes the colour's symbol and
  // stays white, where every other renderer takes the colour.
  engine::MeshRenderer* symbolRenderer = nullptr;

  const TileData* Data = nullptr;
  // The cube point it sits in; destroyed together with the cube.
  engine::Ref<engine::Object> ParentPoint;

  void Initialize(const TileData* data, engine::Object* parentPoint);
};

}  // namespace pourfall
