/*
 * Keeps a button's pressed state and shows it by tinting one graphic. Press sets the state, and
 * the late update clears it once the pointer is no longer held. The tint is rewritten in each late
 * update, so a change to interactable or a tint colour shows without a call.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Rect Button::touchRect() const { return TouchRectFor(RectTransform::FrameOf(object()).CanvasRect()); }

Rect Button::TouchRectFor(const Rect& r) const {
  Vec2 c = r.center();
  // Each axis grows separately: with the default minimum, a 200 by 40 rect is tested as 200 by 88.
  Vec2 half{std::max(r.width, minimumTouchSize.x) / 2, std::max(r.height, minimumTouchSize.y) / 2};
  return Rect::FromMinMax(c - half, c + half);
}

void Button::Press() {
  pressed_ = true;
  ApplyTint();
  if (interactable) onClick.Invoke();
}

Graphic* Button::graphic() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  return targetGraphic.get();
}

void Button::ApplyTint() {
  if (Graphic* g = graphic()) g->tint = !interactable ? disabledTint : (pressed_ ? pressedTint : normalTint);
}

void Button::OnEnable() {
  pressed_ = false;
  ApplyTint();
}

void Button::OnLateUpdate() {
  if (pressed_ && !engine().input().pointerHeld()) pressed_ = false;
  ApplyTint();
}

void Button::OnDisable() {
  pressed_ = false;
  if (Graphic* g = targetGraphic.get()) g->tint = Color{1, 1, 1, 1};
}

}  // namespace engine
