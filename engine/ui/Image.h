#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Shapes.h"

namespace engine {

// A shape drawn from code filling its rect: a rectangle, a rounded rectangle,
// or an ellipse (a circle in a square rect); filled, or as an outline ring.
class Image : public Graphic {
 public:
  Shape shape = Shape::Rectangle;
  float cornerRadius = 0;      // canvas units, for RoundedRectangle
  float outlineThickness = 0;  // canvas units; 0 fills the shape

  void Paint(UiPainter& painter, const UiFrame& frame, float alpha) override;
};

}  // namespace engine
