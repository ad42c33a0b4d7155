#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"

namespace pourfall {

// The sounds of the counting and goal tiles, in the game's soft synthesised
// style, each made when it first plays.
struct GoalTileSounds {
  std::shared_ptr<const engine::AudioClip> cameraShutter;
  std::shared_ptr<const engine::AudioClip> birdChirp;
  std::shared_ptr<const engine::AudioClip> balloonRise;
  std::shared_ptr<const engine::AudioClip> eggHatch;
  std::shared_ptr<const engine::AudioClip> cubePlink;
  std::shared_ptr<const engine::AudioClip> multiColorDone;

  static const GoalTileSounds& Get();
};

}  // namespace pourfall
