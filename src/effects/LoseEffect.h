#pragma once

#include "engine/core/Component.h"
#include "engine/core/Notification.h"
#include "engine/core/Ref.h"

namespace pourfall {

class TileCollectEffect;

// Plays the TileCollectEffect beside it when the level is lost.
class LoseEffect : public engine::Component {
 public:
  void PlayLoseEffect();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Ref<TileCollectEffect> _effect;
  engine::Subscription _lost;
};

}  // namespace pourfall
