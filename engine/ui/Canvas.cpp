/*
 * Derives a canvas's scale and size from the screen and the outermost canvas, and registers it
 * with the UiSystem while it is enabled. Nothing is cached, so a new screen size or parent counts
 * at the next call.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

bool Canvas::isRoot() const {
  for (const Object* p = object().parent(); p; p = p->parent()) {
    if (p->GetComponent<Canvas>()) return false;
  }
  return true;
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = object().GetComponent<Canvas>();
  // No early exit: the last canvas met on the way up is the outermost.
  for (const Object* p = object().parent(); p; p = p->parent()) {
    if (auto* c = p->GetComponent<Canvas>()) root = c;
  }
  return root;
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  float reference = root->referenceResolution.y;
  if (reference <= 0) return 1;
  return static_cast<float>(engine().screenHeight()) / reference;
}

Vec2 Canvas::size() const {
  float s = scaleFactor();
  // A 1080 by 1920 screen with reference height 1280 has scale 1.5 and gives 720 by 1280.
  return {static_cast<float>(engine().screenWidth()) / s, static_cast<float>(engine().screenHeight()) / s};
}

UiFrame Canvas::frame() const {
  if (!isRoot()) return RectTransform::FrameOf(object());
  UiFrame f;
  f.local = rect();
  return f;
}

void Canvas::SetSortingOrder(int order) {
  if (order == sortingOrder_) return;
  sortingOrder_ = order;
  // A disabled canvas is not registered, so storing the number is enough.
  if (isActiveAndEnabled()) engine().Service<UiSystem>().Resort();
}

void Canvas::OnEnable() { engine().Service<UiSystem>().Register(this); }
void Canvas::OnDisable() { engine().Service<UiSystem>().Unregister(this); }

}  // namespace engine
