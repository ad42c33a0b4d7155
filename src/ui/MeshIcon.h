#pragma once

#include "engine/ui/Graphic.h"

namespace pourfall {

// Draws the meshes of its object and its descendants on a canvas, so a copy
// of a board tile can stand in the interface as an icon. The object's local
// transform is in the canvas units of its parent's rect; renderers are drawn
// flat in their material's "_Color" (a pale glass tint without one): the
// untinted ones first, then in render-queue order. The world pass does not draw these renderers.
class MeshIcon : public engine::Graphic {
 public:
  MeshIcon() { raycastTarget = false; }

  engine::Color glassColor{1, 1, 1, 0.45f};

  void Paint(engine::UiPainter& painter, const engine::UiFrame& frame, float alpha) override;
};

}  // namespace pourfall
