/*
 * Ties one component to at most one playing voice and keeps its settings from one sound to the
 * next. Play asks the engine for the audio system, then remembers that system and the returned
 * handle; the setters, Stop and isPlaying all go through that pair. Disabling and destroying both
 * end in Stop.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

void AudioSource::SetVolume(float volume) {
  params_.volume = volume;
  if (AudioSystem* s = system_.get()) s->mixer().SetVolume(voice_, volume);
}

void AudioSource::SetPitch(float pitch) {
  params_.pitch = pitch;
  if (AudioSystem* s = system_.get()) s->mixer().SetPitch(voice_, pitch);
}

void AudioSource::SetLoop(bool loop) {
  params_.loop = loop;
  if (AudioSystem* s = system_.get()) s->mixer().SetLoop(voice_, loop);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warning("AudioSource::Play on '" + object().name + "', which is not active and enabled");
    return;
  }
  // Comes before the checks below, so the earlier sound ends even when there is no system or clip.
  Stop();
  AudioSystem* s = engine().FindService<AudioSystem>();
  if (!s || !clip) return;
  system_ = s;
  voice_ = s->Play(clip, params_);
}

void AudioSource::Stop() {
  if (AudioSystem* s = system_.get()) s->Stop(voice_);
  system_.reset();
  voice_ = {};
}

bool AudioSource::isPlaying() const {
  AudioSystem* s = system_.get();
  return s && s->IsPlaying(voice_);
}

void AudioSource::OnEnable() {
  if (playOnCreate && !playedOnCreate_) {
    playedOnCreate_ = true;
    Play();
  }
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
