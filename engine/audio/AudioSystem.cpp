#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"

namespace engine {
namespace {

AudioSystem* g_installed = nullptr;

}  // namespace

AudioSystem::AudioSystem(AudioOptions options)
    : mixer_(options.sampleRate, options.maxVoices),
      device_(options.useDevice ? OpenAudioDevice(mixer_, options.bufferFrames)
                                : std::make_unique<NullAudioDevice>(mixer_)) {}

AudioSystem::~AudioSystem() {
  if (g_installed == this) g_installed = nullptr;
  device_.reset();
}

AudioSystem* AudioSystem::Install(AudioSystem* system) { return std::exchange(g_installed, system); }

AudioSystem* AudioSystem::Current() { return g_installed; }

void AudioSystem::AttachTo(Engine& engine) {
  if (attached_ == &engine) return;
  attached_ = &engine;
  // The hook outlives this system when the engine does; the Ref then reads empty.
  Ref<AudioSystem> self(this);
  Engine* e = &engine;
  engine.AddRenderHook([self, e] {
    if (AudioSystem* audio = self.get()) audio->Update(e->time().unscaledDeltaTime());
  });
}

void AudioSystem::Update(double seconds) {
  if (!paused_) device_->Update(seconds);
  mixer_.Collect();
}

VoiceHandle AudioSystem::Play(std::shared_ptr<const AudioClip> clip, const PlayParams& params) {
  const AudioClip* c = clip.get();
  VoiceHandle voice = mixer_.Play(std::move(clip), params);
  if (voice) {
    if (started_.size() >= kStartedHistory) started_.pop_front();
    started_.push_back(c->name());
  }
  return voice;
}

void AudioSystem::SetPaused(bool paused) {
  paused_ = paused;
  device_->SetPaused(paused);
}

int AudioSystem::StartedCount(std::string_view clipName) const {
  return static_cast<int>(std::count(started_.begin(), started_.end(), clipName));
}

}  // namespace engine
