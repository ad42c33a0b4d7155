/*
 * Converts canvas units to target pixels and collects triangles for one canvas at a time. Begin
 * sets the mapping and empties the buffers that shapes append to, and Flush submits them in one
 * call, so it must run before anything that has to appear on top.
 */
#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

namespace engine {

void UiPainter::Begin(RenderTarget& target, UiSystem& system, float canvasScale, int screenWidth, int screenHeight) {
  target_ = &target;
  system_ = &system;
  targetHeight_ = target.height();
  // The target is normally the screen; if not, stretch the screen onto it.
  pixelsX_ = canvasScale * static_cast<float>(target.width()) / static_cast<float>(std::max(1, screenWidth));
  // With a canvas scale of 2, a 540-pixel target and a 1080-pixel screen, one unit is one pixel.
  pixelsY_ = canvasScale * static_cast<float>(targetHeight_) / static_cast<float>(std::max(1, screenHeight));
  vertices_.clear();
  indices_.clear();
}

void UiPainter::Flush() {
  if (!indices_.empty()) target_->FillTriangles(vertices_, &indices_);
  vertices_.clear();
  indices_.clear();
}

Rect UiPainter::TargetRect(const UiFrame& frame) const {
  Rect r = frame.CanvasRect();
  return Rect::FromMinMax(ToTarget(r.min()), ToTarget(r.max()));
}

float UiPainter::PixelsPerUnit(const UiFrame& frame) const {
  return std::min(std::fabs(frame.scale.x) * pixelsX_, std::fabs(frame.scale.y) * pixelsY_);
}

}  // namespace engine
