/*
 * Places the whole hole by moving its parent rect, then pushes each panel out from the centre by
 * half the hole's size.
 */
#include "tutorials/TutorialHighlighter.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace pourfall {

void TutorialHighlighter::Initialize(engine::Vec2 pos, engine::Vec2 size) {
  if (auto* self = GetComponent<engine::RectTransform>()) {
    const float scale = self->scaleFactor();
    self->anchoredPosition = scale > 0 ? pos / scale : pos;
  }
  for (engine::RectTransform* panel : {top.get(), bottom.get(), left.get(), right.get()}) {
    // The offsets below are added to what is there, so without this reset a second call would
    // widen the hole.
    if (panel) panel->anchoredPosition = {0, 0};
  }
  if (frame) frame->sizeDelta = size;
  if (top) top->anchoredPosition.y += size.y / 2;
  if (bottom) bottom->anchoredPosition.y -= size.y / 2;
  if (left) {
    left->anchoredPosition.x -= size.x / 2;
    // The side panels get just the hole's height, so they fill the gap between top and bottom
    // without overlapping them.
    left->sizeDelta.y = size.y;
  }
  if (right) {
    right->anchoredPosition.x += size.x / 2;
    right->sizeDelta.y = size.y;
  }
}

}  // namespace pourfall
