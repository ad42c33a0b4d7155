#pragma once

#include "engine/core/Layers.h"

namespace pourfall {

// The layers tiles sit on, named once for the whole run.
struct TileLayers {
  static int PlayerTile() {
    static const int layer = engine::Layers::Define("PlayerTile");
    return layer;
  }
  static int NormalTile() {
    static const int layer = engine::Layers::Define("NormalTile");
    return layer;
  }
};

}  // namespace pourfall
