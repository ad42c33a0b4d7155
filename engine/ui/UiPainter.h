#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class UiSystem;

// Draws one canvas into a target: maps canvas units to target pixels (origin
// top left, y down) and batches shapes until something else (text) has to be
// drawn in between. Its buffers are kept from frame to frame.
class UiPainter {
 public:
  void Begin(RenderTarget& target, UiSystem& system, float canvasScale, int screenWidth, int screenHeight);
  // Sends what is batched; call before drawing with SDL directly.
  void Flush();

  RenderTarget& target() const { return *target_; }
  UiSystem& system() const { return *system_; }

  Vec2 ToTarget(Vec2 canvas) const {
    return {canvas.x * pixelsX_, static_cast<float>(targetHeight_) - canvas.y * pixelsY_};
  }
  // The frame's rect in target pixels; (x, y) is its top left corner.
  Rect TargetRect(const UiFrame& frame) const;
  // Target pixels per local unit of the frame, on its smaller axis.
  float PixelsPerUnit(const UiFrame& frame) const;
  // Target pixels per canvas unit, before any object scale (text is rasterised at this).
  float pixelsPerCanvasUnit() const { return pixelsY_; }

  std::vector<Vertex>& vertices() { return vertices_; }
  std::vector<int>& indices() { return indices_; }

 private:
  RenderTarget* target_ = nullptr;
  UiSystem* system_ = nullptr;
  float pixelsX_ = 1, pixelsY_ = 1;
  int targetHeight_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
