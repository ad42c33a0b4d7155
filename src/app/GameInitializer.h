#pragma once

#include "engine/core/Component.h"

namespace pourfall {

// The start scene's behaviour: prepares the run, then loads the level scene.
class GameInitializer : public engine::Component {
 public:
  static constexpr const char* kLevelScene = "MainLevel";

 protected:
  void OnStart() override;
};

}  // namespace pourfall
