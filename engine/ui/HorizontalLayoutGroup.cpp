/*
 * Lays out the row in two passes over the children. The first counts them and adds up their
 * widths, which gives the starting x; the second writes each child's anchors, size and position
 * while x moves right.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalLayoutGroup::Layout() { LayoutIn(RectTransform::FrameOf(object())); }

void HorizontalLayoutGroup::OnLateUpdate() {
  if (dirty_) Layout();
}

void HorizontalLayoutGroup::LayoutIn(const UiFrame& frame) {
  dirty_ = false;
  const Rect& r = frame.local;
  float innerWidth = r.width - padding.left - padding.right;
  float innerHeight = r.height - padding.top - padding.bottom;

  int count = 0;
  float content = 0;
  for (Object* child : object().children()) {
    auto* rt = child->activeSelf() ? child->GetComponent<RectTransform>() : nullptr;
    if (!rt) continue;
    ++count;
    if (!controlChildWidth) content += rt->FrameIn(frame).local.width;
  }
  if (count == 0) return;
  // Three children in an inner width of 300 with spacing 15 get (300 - 30) / 3 = 90 each.
  float sharedWidth = (innerWidth - spacing * static_cast<float>(count - 1)) / static_cast<float>(count);
  if (controlChildWidth) content = sharedWidth * static_cast<float>(count);
  content += spacing * static_cast<float>(count - 1);

  Vec2 align = AlignmentFactors(childAlignment);
  // With shared widths the content fills the inner width, so the horizontal alignment has no
  // effect.
  float x = padding.left + (innerWidth - content) * align.x;
  for (Object* child : object().children()) {
    auto* rt = child->activeSelf() ? child->GetComponent<RectTransform>() : nullptr;
    if (!rt) continue;
    // Read before the anchors change below: a stretched child's current size becomes its fixed
    // sizeDelta.
    Vec2 size = rt->FrameIn(frame).local.size();
    if (controlChildWidth) size.x = sharedWidth;
    if (controlChildHeight) size.y = innerHeight;
    float y = padding.bottom + (innerHeight - size.y) * align.y;
    // Anchored at the bottom left, the pivot's offset from it is the position.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->sizeDelta = size;
    rt->anchoredPosition = {x + size.x * rt->pivot.x, y + size.y * rt->pivot.y};
    x += size.x + spacing;
  }
}

}  // namespace engine
