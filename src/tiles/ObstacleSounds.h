#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"

namespace pourfall {

// The layer breaks of the layered tiles, synthesised when first played like
// every game sound: short, soft and each kind its own.
struct ObstacleSounds {
  std::shared_ptr<const engine::AudioClip> boxBreak;       // a hollow wooden knock
  std::shared_ptr<const engine::AudioClip> brickBreak;     // a dull crumbling thud
  std::shared_ptr<const engine::AudioClip> giftBreak;      // paper torn, a bright chime
  std::shared_ptr<const engine::AudioClip> jarBreak;       // a high glassy clink
  std::shared_ptr<const engine::AudioClip> safeBreak;      // a low metal clang
  std::shared_ptr<const engine::AudioClip> wardrobeBreak;  // a door's falling creak

  static const ObstacleSounds& Get();
};

}  // namespace pourfall
