#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pourfall {

// A rounded rectangle of a settable size, centred on its object: the shape
// of the board backdrop. Rebuilds the mesh of the MeshFilter beside it.
class BackdropPanel : public engine::Component {
 public:
  float cornerRadius = 0.3f;  // world units

  engine::Vec2 size() const { return size_; }
  void SetSize(engine::Vec2 size);

 protected:
  void OnCreate() override;

 private:
  void Rebuild();

  engine::Vec2 size_{1, 1};
};

}  // namespace pourfall
