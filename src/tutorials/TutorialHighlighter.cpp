/*
 * Places the overlay's hole on a screen point and sizes the frame and the dark ring to fit it.
 */
#include "tutorials/TutorialHighlighter.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace pourfall {

void TutorialHighlighter::Initialize(engine::Vec2 pos, engine::Vec2 size) {
  if (auto* self = GetComponent<engine::RectTransform>()) {
    const float scale = self->scaleFactor();
    self->anchoredPosition = scale > 0 ? pos / scale : pos;
  }
  if (frame) frame->sizeDelta = size;
  if (overlay) {
    const auto* ring = overlay->GetComponent<engine::Image>();
    const float band = ring ? ring->outlineThickness : 0;
    overlay->anchoredPosition = {0, 0};
    // The band is added on both sides to keep the opening at the hole's size: 100 wide with a band
    // of 6000 gives 12100.
    overlay->sizeDelta = size + engine::Vec2{2 * band, 2 * band};
  }
}

}  // namespace pourfall
