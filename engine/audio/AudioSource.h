#pragma once

#include <memory>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioSystem;

// Plays a clip through the installed AudioSystem. Its sound stops when it is
// disabled, its object deactivated, or either destroyed. A one-shot effect is
// an object with one of these made with playOnCreate, destroyed after the
// clip's length plus a margin:
//   o->AddComponent<AudioSource>(clip, PlayParams{.volume = 0.8f}, true);
//   engine.Destroy(o, clip->length() + 0.5f);
class AudioSource : public Component {
 public:
  AudioSource() = default;
  explicit AudioSource(std::shared_ptr<const AudioClip> sound, PlayParams params = {}, bool playWhenCreated = false)
      : clip(std::move(sound)), playOnCreate(playWhenCreated), params_(params) {}

  // Read by the next Play; a sound already playing keeps its clip.
  std::shared_ptr<const AudioClip> clip;
  // Plays the first time it is enabled, which follows its creation at once.
  bool playOnCreate = false;

  float volume() const { return params_.volume; }
  float pitch() const { return params_.pitch; }
  bool loop() const { return params_.loop; }
  // These also change the sound that is playing.
  void SetVolume(float volume);
  void SetPitch(float pitch);
  void SetLoop(bool loop);

  // Starts the clip from the beginning, stopping this source's earlier sound.
  // Refused, with a warning, while not active and enabled; does nothing when
  // no AudioSystem is installed or there is no clip.
  void Play();
  void Stop();
  bool isPlaying() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  PlayParams params_;
  Ref<AudioSystem> system_;  // the one its sound plays on
  VoiceHandle voice_;
  bool playedOnCreate_ = false;
};

}  // namespace engine
