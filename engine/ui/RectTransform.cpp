/*
 * Turns anchors, pivot and offsets into frames. FrameOf climbs the parents to the root canvas, or
 * to the screen when there is none, and FrameIn then places each rect inside the frame above it on
 * the way back. The results are not stored, so each query walks the hierarchy again and sees the
 * current values. Screen conversions add the canvas's scale factor on top.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

void RectTransform::AnchorAt(Vec2 anchorAndPivot, Vec2 position, Vec2 size) {
  anchorMin = anchorMax = pivot = anchorAndPivot;
  anchoredPosition = position;
  sizeDelta = size;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  // The pivot sits between the insets in proportion to where it is in the rect.
  anchoredPosition = {left * (1 - pivot.x) - right * pivot.x, bottom * (1 - pivot.y) - top * pivot.y};
  // With a centred pivot, left 10 and right 20 under a parent 720 wide, the position is -5 and the
  // width 690, so the rect spans 10 to 700.
  sizeDelta = {-(left + right), -(bottom + top)};
}

void RectTransform::SetSize(Vec2 size) {
  Vec2 parent = ParentFrameOf(object()).local.size();
  // The anchored span already supplies part of the size: for width 700 with anchors 0 and 1 under
  // a parent 720 wide, sizeDelta.x is -20.
  sizeDelta = size - Mul(anchorMax - anchorMin, parent);
}

UiFrame RectTransform::FrameIn(const UiFrame& parent) const {
  const Rect& p = parent.local;
  Vec2 aMin = p.min() + Mul(p.size(), anchorMin);
  Vec2 aMax = p.min() + Mul(p.size(), anchorMax);
  Vec2 size = aMax - aMin + sizeDelta;
  Vec3 offset = object().transform.localPosition();
  Vec3 scale = object().transform.localScale();
  // The pivot's fraction is taken of the anchored area, not of the final rect, so sizeDelta grows
  // the rect about the pivot.
  Vec2 pivotInParent = aMin + Mul(aMax - aMin, pivot) + anchoredPosition + Vec2{offset.x, offset.y};

  UiFrame f;
  f.origin = parent.ToCanvas(pivotInParent);
  f.scale = Mul(parent.scale, {scale.x, scale.y});
  // Local coordinates start at the pivot: 100 wide with pivot 0.5 runs from -50 to 50. The
  // object's scale is left to f.scale.
  f.local = {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
  return f;
}

UiFrame RectTransform::ParentFrameOf(const Object& o) {
  if (const Object* parent = o.parent()) return FrameOf(*parent);
  // Outside any canvas: the screen, one unit a pixel.
  const Engine& e = o.engine();
  UiFrame f;
  f.local = {0, 0, static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())};
  return f;
}

UiFrame RectTransform::FrameOf(const Object& o) {
  // A root canvas fills the screen, so a RectTransform on it is ignored. The isRoot test also
  // keeps a nested canvas from looping, since its frame() calls back here.
  if (auto* c = o.GetComponent<Canvas>(); c && c->isRoot()) return c->frame();
  if (auto* rt = o.GetComponent<RectTransform>()) return rt->FrameIn(ParentFrameOf(o));
  // An object without a rect lays its children out in its parent's rect.
  return ParentFrameOf(o);
}

UiFrame RectTransform::frame() const { return FrameOf(object()); }

Rect RectTransform::rect() const { return frame().CanvasRect(); }

Canvas* RectTransform::canvas() const {
  Canvas* c = object().GetComponentInParent<Canvas>();
  return c ? c->rootCanvas() : nullptr;
}

float RectTransform::scaleFactor() const {
  Canvas* c = canvas();
  // One unit a pixel without a canvas, matching the screen frame in ParentFrameOf.
  return c ? c->scaleFactor() : 1.0f;
}

Rect RectTransform::screenRect() const { return rect().Scaled(scaleFactor()); }

bool RectTransform::ContainsScreenPoint(Vec2 screen) const { return screenRect().Contains(screen); }

Vec2 RectTransform::ScreenToLocalPoint(Vec2 screen) const { return frame().ToLocal(screen / scaleFactor()); }

Vec2 RectTransform::LocalToScreenPoint(Vec2 local) const { return frame().ToCanvas(local) * scaleFactor(); }

void RectTransform::PlacePivotAtScreenPoint(Vec2 screen) {
  // Solve for the anchoredPosition that puts the pivot's canvas point there.
  UiFrame now = frame();
  UiFrame parent = ParentFrameOf(object());
  // Both points are compared in the parent's local units, the units of anchoredPosition, so a
  // scaled parent does not distort the move. The Transform's offset is part of the current point
  // and stays in effect.
  Vec2 target = parent.ToLocal(screen / scaleFactor());
  Vec2 current = parent.ToLocal(now.origin);
  anchoredPosition += target - current;
}

RectTransform* CreateUiObject(Engine& engine, std::string name, Object* parent) {
  Object* o = engine.CreateObject(std::move(name), parent);
  return o->AddComponent<RectTransform>();
}

}  // namespace engine
