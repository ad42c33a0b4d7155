#include "app/RecordingTail.h"

#include <memory>

#include "effects/GameSounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "feedback/AudioManager.h"

namespace pourfall {
namespace {

// The last attempt's result sound, once it has started: every attempt opens
// with the level-start sound, so it is the newest win or lose after that.
const engine::AudioClip* ResultSoundStarted(const engine::AudioSystem& audio) {
  const GameSounds& sounds = GameSounds::Get();
  const auto& started = audio.startedClips();
  for (auto name = started.rbegin(); name != started.rend(); ++name) {
    if (*name == sounds.win->name()) return sounds.win.get();
    if (*name == sounds.lose->name()) return sounds.lose.get();
    if (*name == sounds.levelStart->name()) return nullptr;
  }
  return nullptr;
}

}  // namespace

long PlayOutResultSound(engine::Engine& engine, engine::AudioSystem& audio, double dt) {
  if (!AudioManager::IsEnabled || !(dt > 0)) return 0;
  long frames = 0;
  double left = -1;  // seconds of the result sound still to hear, once it has started
  while (frames * dt < kLongestTail) {
    if (left < 0) {
      if (const engine::AudioClip* sound = ResultSoundStarted(audio)) left = sound->length();
    }
    if (left == 0) break;
    engine.RunFrame(dt);
    ++frames;
    if (left > 0) left = left > dt ? left - dt : 0;
  }
  return frames;
}

}  // namespace pourfall
