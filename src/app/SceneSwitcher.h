#pragma once

#include "engine/core/Component.h"

namespace pourfall {

// A developer's level skip: one key plays the next level, another the one
// before. Removes itself outside a developer run.
class SceneSwitcher : public engine::Component {
 public:
  // Authored: key codes.
  int nextKey = 'n';
  int previousKey = 'p';

  // Stores the progress moved by `advance` and reloads the level scene.
  void NextLevel(int advance);

 protected:
  void OnCreate() override;
  void OnUpdate() override;
};

}  // namespace pourfall
