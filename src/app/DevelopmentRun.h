#pragma once

#include "engine/core/Engine.h"

namespace pourfall {

// Whether this run is a developer's (`--dev`): the store is cleared at start,
// level-skip keys work and the board area is outlined. Off for players.
struct DevelopmentRun final : engine::EngineService {
  explicit DevelopmentRun(engine::Engine&) {}
  bool enabled = false;

  static bool In(engine::Engine& e) { return e.Service<DevelopmentRun>().enabled; }
};

}  // namespace pourfall
