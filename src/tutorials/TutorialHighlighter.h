#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

namespace pourfall {

// The hole in the tutorial overlay: four dark panels around it and a frame
// on its edge. The panels are far larger than any screen, so placed around the
// hole they cover everything else.
class TutorialHighlighter : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> top, bottom, left, right, frame;

  // pos in screen pixels, size in canvas units.
  void Initialize(engine::Vec2 pos, engine::Vec2 size);
};

}  // namespace pourfall
