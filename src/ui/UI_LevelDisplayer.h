#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Notification.h"

namespace engine {
class TextLabel;
}

namespace pourfall {

class LevelState;

// The level number behind a prefix, written when the level starts.
class UI_LevelDisplayer : public engine::Component {
 public:
  // Authored.
  std::string prefix = "Level ";
  // When left empty, the first label among its object and descendants.
  engine::TextLabel* textMesh = nullptr;

  void Initialize(LevelState* gameManager);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<engine::Subscription> _subscriptions;
};

}  // namespace pourfall
