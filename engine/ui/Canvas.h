#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class Camera;

// The root of an interface: it and its children are drawn over the world, in
// hierarchy order, while it is enabled. Canvas units are pixels of the
// reference resolution; the scale fits the reference height to the screen, so
// a wider screen gives a wider canvas and centre-anchored content stays centred.
class Canvas : public Component {
 public:
  enum class RenderMode {
    ScreenSpaceOverlay,
    // The camera and plane distance are kept for effects that place world
    // objects in front of the interface; drawing is the same as an overlay.
    ScreenSpaceCamera,
  };

  RenderMode renderMode = RenderMode::ScreenSpaceCamera;
  Ref<Camera> worldCamera;
  float planeDistance = 100;
  Vec2 referenceResolution{720, 1280};

  // Screen pixels per canvas unit: screen height / reference height. A canvas
  // under another canvas uses the outer one's.
  float scaleFactor() const;
  // Canvas units over the whole screen (the height is the reference height).
  Vec2 size() const;
  Rect rect() const { return {0, 0, size().x, size().y}; }
  Vec2 ScreenToCanvasPoint(Vec2 screen) const { return screen / scaleFactor(); }
  Vec2 CanvasToScreenPoint(Vec2 canvas) const { return canvas * scaleFactor(); }

  // Higher is drawn later, on top, and sees presses first; equal orders stack
  // in the order they were enabled.
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);

  // True when no ancestor has a canvas.
  bool isRoot() const;
  Canvas* rootCanvas() const;
  // The frame children are placed in: the whole canvas for a root, its own
  // rect for a nested canvas.
  UiFrame frame() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  int sortingOrder_ = 0;
  int overlayId_ = 0;
  uint64_t enableSeq_ = 0;
};

}  // namespace engine
