#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace pourfall {

// One sound as authored: clip, volume, random pitch spread and a start delay.
struct AudioData {
  std::shared_ptr<const engine::AudioClip> audioClip;  // none: plays nothing
  float volume = 1;
  float pitchVariation = 0;  // pitch varies uniformly by up to this much either way
  uint32_t delay = 0;        // whole seconds of game time before it starts
};

}  // namespace pourfall
