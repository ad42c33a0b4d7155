#pragma once

#include "engine/core/Component.h"

namespace pourfall {

// Zooms the main camera to the board: orthographic size max(6, columns + 1.25).
class CameraAutoSize : public engine::Component {
 public:
  static float SizeFor(int columns);

 protected:
  void OnStart() override;
};

}  // namespace pourfall
