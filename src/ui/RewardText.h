#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class TextLabel;
}

namespace pourfall {

// One praise, picked at random when it first starts: it pops in, holds, fades
// and removes itself.
class RewardText : public engine::Component {
 public:
  static constexpr float kPopIn = 0.15f;    // seconds growing to full size
  static constexpr float kFadeOut = 0.3f;   // seconds fading at the end
  static constexpr float kLifetime = 1.2f;  // seconds from first start to removal

  // Authored.
  engine::TextLabel* image = nullptr;
  std::vector<std::string> rewardSprites;  // the praises to pick from; at least one

  // The praise shown; empty before the first start.
  const std::string& Shown() const { return _shown; }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  std::string _shown;
  float _age = 0;
};

}  // namespace pourfall
