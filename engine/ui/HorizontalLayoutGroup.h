#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Alignment.h"

namespace engine {

struct UiFrame;

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Places the active children that have a RectTransform left to right inside
// this object's rect, less the padding, with `spacing` between them. It sets
// their anchors to the rect's bottom left and their anchoredPosition (and
// their size where it controls it). Runs before every draw and hit test, and
// in the late update after MarkDirty; Layout() runs it at once.
class HorizontalLayoutGroup : public Component {
 public:
  Padding padding;
  float spacing = 0;
  // Where the row sits when it is narrower than the rect, and where each
  // child sits in the rect's height.
  Alignment childAlignment = Alignment::TopLeft;
  // Widths: the room shared equally. Heights: the full inner height.
  bool controlChildWidth = false;
  bool controlChildHeight = false;

  void Layout();
  void LayoutIn(const UiFrame& frame);
  void MarkDirty() { dirty_ = true; }

 protected:
  void OnEnable() override { dirty_ = true; }
  void OnLateUpdate() override;

 private:
  bool dirty_ = true;
};

}  // namespace engine
