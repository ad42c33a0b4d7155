#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"

namespace pourfall {

// The game's sounds, each synthesised once per run when it first plays
// through a device or a recording: soft sine and triangle blends
// with fast attacks and exponential decays, faded at both ends.
struct GameSounds {
  std::shared_ptr<const engine::AudioClip> tilePop;
  std::shared_ptr<const engine::AudioClip> tileAbsorb;
  std::shared_ptr<const engine::AudioClip> levelStart;
  std::shared_ptr<const engine::AudioClip> win;
  std::shared_ptr<const engine::AudioClip> lose;
  std::shared_ptr<const engine::AudioClip> extraMovesBought;
  std::shared_ptr<const engine::AudioClip> useTileFail;  // a soft low tock: the tap did nothing
  std::shared_ptr<const engine::AudioClip> bombsMergeStarted;
  std::shared_ptr<const engine::AudioClip> bombsMergeFinished;
  std::shared_ptr<const engine::AudioClip> bombBlast;          // a straight or cross bomb going off
  std::shared_ptr<const engine::AudioClip> tntBlast;           // deeper and longer
  std::shared_ptr<const engine::AudioClip> helicopterTakeOff;  // a rising whirr
  std::shared_ptr<const engine::AudioClip> helicopterLand;     // a light thump
  std::shared_ptr<const engine::AudioClip> discoSpawn;         // a bright rising sparkle
  std::shared_ptr<const engine::AudioClip> discoShot;          // a short high ping, one per shot
  std::shared_ptr<const engine::AudioClip> music;              // a slow, quiet loop

  static const GameSounds& Get();
};

}  // namespace pourfall
