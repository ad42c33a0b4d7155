#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <utility>

#include "engine/audio/RecordingDevice.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

const std::string kNoError;

}  // namespace

AudioSystem::AudioSystem(AudioOptions options) : mixer_(options.sampleRate, options.maxVoices) {
  if (!options.recordTo.empty()) {
    auto recorder = std::make_unique<RecordingAudioDevice>(mixer_, options.recordTo);
    recorder_ = recorder.get();
    device_ = std::move(recorder);
  } else if (options.useDevice) {
    device_ = OpenAudioDevice(mixer_, options.bufferFrames);
  } else {
    device_ = std::make_unique<NullAudioDevice>(mixer_);
  }
}

AudioSystem::~AudioSystem() { device_.reset(); }

void AudioSystem::OnRegistered(Engine& engine) {
  engine_ = &engine;
  attachedClock_ = engine.time().unscaledTimeExact();
}

void AudioSystem::OnRender() {
  // The float per-frame delta would lose a little every frame; the exact
  // clock's steps add up to the run's length.
  const double now = engine_->time().unscaledTimeExact();
  Update(now - std::exchange(attachedClock_, now));
}

void AudioSystem::Update(double seconds) {
  // Each device holds its voices while paused; a recording still keeps time.
  device_->Update(seconds);
  mixer_.Collect();
}

const std::string& AudioSystem::recordingError() const { return recorder_ ? recorder_->error() : kNoError; }

bool AudioSystem::FinishRecording() { return recorder_ && recorder_->Finish(); }

VoiceHandle AudioSystem::Play(std::shared_ptr<const AudioClip> clip, const PlayParams& params) {
  const AudioClip* c = clip.get();
  // A deferred clip is made here, on the game thread, never in the device's callback.
  if (c && !device_->silent()) c->samples();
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
