#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Notification.h"

namespace engine {
struct Template;
}

namespace pourfall {

// The start scene's behaviour: sets the frame rate and the haptics switch,
// waits until the privacy consent is settled (at once when an earlier run
// stored it), then loads the level scene behind a fade.
class GameInitializer : public engine::Component {
 public:
  static constexpr const char* kLevelScene = "MainLevel";
  static constexpr int kTargetFrameRate = 60;

  // Authored; may be empty.
  const engine::Template* FadeCanvasPrefab = nullptr;

  // Fades and asks for the level scene. Requests after the first are merged
  // into it: one fade, one load.
  void StartGame();
  void FadeIn();
  void StartGameBools(bool advertising, bool analytics);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

 private:
  bool _startRequested = false;
  std::vector<engine::Subscription> _subscriptions;
};

}  // namespace pourfall
