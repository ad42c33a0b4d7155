#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class UiPainter;
struct UiFrame;

// Something a canvas draws in its object's rect: images, labels, or the
// game's own shapes. Drawn in hierarchy order, parents under children.
class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  // Presses on it are taken by the interface (and go to a Button on it or an
  // ancestor) instead of reaching the world underneath.
  bool raycastTarget = true;
  // Multiplies the colour; a Button on the object sets it to show its state.
  Color tint{1, 1, 1, 1};

  // `alpha` is the object's effective alpha (its own times its ancestors').
  virtual void Paint(UiPainter& painter, const UiFrame& frame, float alpha) = 0;

  // color x tint x alpha.
  Color PaintColor(float alpha) const;
  // The same for another colour (a rich-text run, an outline).
  Color PaintColor(Color base, float alpha) const;
};

}  // namespace engine
