#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

// Where an element's local space sits on its canvas. Local space is in canvas
// units with the origin at the element's pivot; the scale comes from the
// transforms' local scales, so a popping button grows about its pivot.
struct UiFrame {
  Vec2 origin;       // canvas point of the local origin
  Vec2 scale{1, 1};  // canvas units per local unit
  Rect local;        // the element's rect in local space

  Vec2 ToCanvas(Vec2 p) const { return {origin.x + scale.x * p.x, origin.y + scale.y * p.y}; }
  Vec2 ToLocal(Vec2 canvas) const {
    return {scale.x != 0 ? (canvas.x - origin.x) / scale.x : 0, scale.y != 0 ? (canvas.y - origin.y) / scale.y : 0};
  }
  Rect CanvasRect() const { return Rect::FromMinMax(ToCanvas(local.min()), ToCanvas(local.max())); }
};

}  // namespace engine
