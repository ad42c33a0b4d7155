#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

namespace pourfall {

// The hole in the tutorial overlay: a dark ring around it and a frame on its
// edge. The ring's band (its image's outline thickness) is far wider than any
// screen, so it covers everything but the hole.
class TutorialHighlighter : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> overlay, frame;

  // pos in screen pixels, size in canvas units.
  void Initialize(engine::Vec2 pos, engine::Vec2 size);
};

}  // namespace pourfall
