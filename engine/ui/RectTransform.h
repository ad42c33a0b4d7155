#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class Canvas;
class Engine;
class Object;

// The rectangle of an interface object, placed relative to its parent's rect
// (the canvas at the root). Anchors are fractions of the parent's rect; where
// anchorMin and anchorMax differ, the rect stretches with the parent and
// sizeDelta is how much larger than the anchored area it is. anchoredPosition
// moves the pivot away from the anchors' point under it. All in canvas units.
//
// The object's Transform adds to this, so animators can drive interface
// objects: its local position (x, y) offsets the pivot and its local scale
// (x, y) scales about the pivot, both inherited by children. Rotation is ignored.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};

  // Anchors both corners to one point of the parent, with the pivot there too.
  void AnchorAt(Vec2 anchorAndPivot, Vec2 position, Vec2 size);
  // Stretches over the parent's rect, inset by the margins (left, bottom, right, top).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // Sets sizeDelta so that the rect gets this size under its current parent.
  void SetSize(Vec2 size);

  // Where it is drawn, in canvas units (origin at the canvas's bottom left).
  Rect rect() const;
  // The same in screen pixels (origin bottom left, y up).
  Rect screenRect() const;
  bool ContainsScreenPoint(Vec2 screen) const;

  // Local space: canvas units, origin at the pivot, before the object's scale.
  Vec2 ScreenToLocalPoint(Vec2 screen) const;
  Vec2 LocalToScreenPoint(Vec2 local) const;
  // Moves the pivot onto a screen point (for markers that follow a world
  // object: world -> Camera::WorldToScreenPoint -> here).
  void PlacePivotAtScreenPoint(Vec2 screen);

  // The outermost canvas it is under; null when there is none.
  Canvas* canvas() const;
  float scaleFactor() const;

  UiFrame frame() const;
  // This rect's frame inside the parent's frame.
  UiFrame FrameIn(const UiFrame& parent) const;
  // The frame of the rect this object's children are placed in.
  static UiFrame FrameOf(const Object& object);

 private:
  static UiFrame ParentFrameOf(const Object& object);
};

// An active interface object with a RectTransform, under `parent` (a canvas
// or another interface object).
RectTransform* CreateUiObject(Engine& engine, std::string name, Object* parent);

}  // namespace engine
