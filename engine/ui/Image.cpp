/*
 * Scales the corner radius and outline by the frame's pixels per unit and appends the shape to the
 * painter's buffers.
 */
#include "engine/ui/Image.h"

#include "engine/ui/UiPainter.h"

namespace engine {

void Image::Paint(UiPainter& painter, const UiFrame& frame, float alpha) {
  float ppu = painter.PixelsPerUnit(frame);
  AppendShape(painter.vertices(), painter.indices(), shape, painter.TargetRect(frame), cornerRadius * ppu,
              outlineThickness * ppu, PaintColor(alpha));
}

}  // namespace engine
