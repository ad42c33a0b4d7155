#pragma once

#include <vector>

#include "effects/AudioData.h"
#include "engine/core/Notification.h"

namespace pourfall {

// Authored sounds asked for by what sits below the sound manager (a layered
// tile's layer as it breaks, a tile's collect effect): heard by AudioManager,
// which plays each record at its own pitch.
struct SoundCues {
  static inline engine::Notification<const std::vector<AudioData>&> OnPlayRequested;
};

}  // namespace pourfall
