#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pourfall {

class BottleLabel;

// A short text in the world ("+1" over a collected bottle); its template
// removes it once its flight is over.
class FloatingText : public engine::Component {
 public:
  BottleLabel* textMesh = nullptr;  // authored

  void Initialize(std::string_view text, engine::Color textColor);
};

}  // namespace pourfall
