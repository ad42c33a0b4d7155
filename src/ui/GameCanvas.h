#pragma once

#include "engine/core/Component.h"

namespace pourfall {

// The level's interface: goal counters, moves, level and currency labels.
class GameCanvas : public engine::Component {
 public:
  // True when every goal counter is done; a canvas without counters has none left.
  virtual bool AreAllGoalsCompleted() const { return true; }
};

}  // namespace pourfall
