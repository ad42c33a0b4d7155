#pragma once

#include "engine/core/Component.h"

namespace pourfall {

// Removes its object `seconds` of game time after it first starts.
class DestroySelfAfter : public engine::Component {
 public:
  float seconds = 3;

 protected:
  void OnStart() override;
};

}  // namespace pourfall
