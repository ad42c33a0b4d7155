#pragma once

#include "engine/core/Component.h"
#include "engine/core/Notification.h"
#include "util/SingletonMB.h"

namespace pourfall {

class BombTile;

// A backdrop shown while disco bombs are around: one at a time, and when
// the last disco bomb on the board goes it plays "FadeOut" and stops
// listening. Its object stays; the fade-out animation takes it away.
class SpecialBombBackground : public SingletonMB<SpecialBombBackground> {
 public:
  float fadeOutAfter = 1;  // authored; the fade-out's own timing decides

  void TrySelfDestroy(BombTile* bombTile);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription _onExploded;
  bool _fading = false;
};

}  // namespace pourfall
