/*
 * Turns playing voices into stereo samples, or only moves them through time. Play puts a clip in a
 * slot and hands out a handle, Mix or Advance carries the voice to its end, and Collect then drops
 * the clip and frees the slot. Stop sends a voice through a short fade before that end. Public
 * calls that read or change voice state take mutex_, while Find, ChooseSlot and Render rely on the
 * caller holding it.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr float kMinPitch = 1.0f / 64;
constexpr float kMaxPitch = 64;

float ClampVolume(float v) {
  if (!(v > 0)) return 0;  // also NaN
  return std::min(v, 1.0f);
}

// NaN is caught first because std::clamp would pass it on into the voice's position. The lower
// bound keeps every step above zero, so a one-shot always reaches its end.
float ClampPitch(float p) {
  if (std::isnan(p)) return 1;
  return std::clamp(p, kMinPitch, kMaxPitch);
}

}  // namespace

Mixer::Mixer(int sampleRate, int maxVoices)
    : sampleRate_(sampleRate > 0 ? sampleRate : AudioClip::kDefaultSampleRate),
      fadeStep_(static_cast<float>(1.0 / (kStopFadeSeconds * sampleRate_))),
      voices_(static_cast<size_t>(std::max(1, maxVoices))) {
  // Room for one clip per voice, so the push_back in Collect does not allocate while it holds the
  // lock.
  released_.reserve(voices_.size());
}

// A 24000 Hz clip at pitch 2 in a 48000 Hz mixer moves 2 * 24000 / 48000 = 1 clip sample per
// frame.
double Mixer::StepFor(const AudioClip& clip, float pitch) const {
  return static_cast<double>(pitch) * clip.sampleRate() / sampleRate_;
}

Mixer::Voice* Mixer::Find(VoiceHandle voice) {
  if (!voice || voice.slot >= voices_.size()) return nullptr;
  Voice& v = voices_[voice.slot];
  return v.generation == voice.generation && v.state == State::Playing ? &v : nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceHandle voice) const { return const_cast<Mixer*>(this)->Find(voice); }

// Prefers a free or finished slot, then cuts short a voice that is already fading, and only then
// takes one that is playing.
int Mixer::ChooseSlot(bool& stole) const {
  stole = false;
  int stopping = -1;
  for (size_t i = 0; i < voices_.size(); ++i) {
    State s = voices_[i].state;
    if (s == State::Free || s == State::Done) return static_cast<int>(i);
    if (s == State::Stopping && stopping < 0) stopping = static_cast<int>(i);
  }
  if (stopping >= 0) return stopping;
  // Every voice is playing: the oldest one-shot gives way, else the oldest loop.
  stole = true;
  int best = 0;
  for (size_t i = 1; i < voices_.size(); ++i) {
    const Voice& a = voices_[i];
    const Voice& b = voices_[static_cast<size_t>(best)];
    // Kind counts before age: with a loop of order 1 and one-shots of orders 5 and 3, the one-shot
    // of order 3 is chosen.
    if (a.loop != b.loop ? !a.loop : a.order < b.order) best = static_cast<int>(i);
  }
  return best;
}

VoiceHandle Mixer::Play(std::shared_ptr<const AudioClip> clip, const PlayParams& params) {
  if (!clip || clip->empty()) return {};
  std::shared_ptr<const AudioClip> previous;  // freed after the lock is let go
  VoiceHandle handle;
  bool stole = false;
  bool warn = false;
  {
    std::lock_guard lock(mutex_);
    int slot = ChooseSlot(stole);
    Voice& v = voices_[static_cast<size_t>(slot)];
    previous = std::move(v.clip);
    v.pitch = ClampPitch(params.pitch);
    v.step = StepFor(*clip, v.pitch);
    v.clip = std::move(clip);
    v.position = 0;
    v.volume = ClampVolume(params.volume);
    v.fade = 1;
    v.loop = params.loop;
    v.state = State::Playing;
    // The new number makes handles to the slot's earlier sounds stale. Zero is skipped on
    // wrap-around because it means no voice.
    if (++v.generation == 0) v.generation = 1;
    v.order = nextOrder_++;
    handle = {static_cast<uint32_t>(slot), v.generation};
    if (stole && !warnedFull_) warn = warnedFull_ = true;
  }
  // Logged after the lock is released, so the device thread does not wait on the log.
  if (warn) {
    Log::Warning("audio: all " + std::to_string(voices_.size()) + " voices busy; the oldest sound gave way");
  }
  return handle;
}

void Mixer::Stop(VoiceHandle voice) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice)) {
    v->state = State::Stopping;
    v->fade = 1;
  }
}

void Mixer::StopAll() {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (v.state == State::Playing) {
      v.state = State::Stopping;
      v.fade = 1;
    }
  }
}

bool Mixer::IsPlaying(VoiceHandle voice) const {
  std::lock_guard lock(mutex_);
  return Find(voice) != nullptr;
}

int Mixer::playingCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.state == State::Playing; }));
}

void Mixer::SetVolume(VoiceHandle voice, float volume) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice)) v->volume = ClampVolume(volume);
}

void Mixer::SetPitch(VoiceHandle voice, float pitch) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice)) {
    v->pitch = ClampPitch(pitch);
    v->step = StepFor(*v->clip, v->pitch);
  }
}

void Mixer::SetLoop(VoiceHandle voice, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice)) v->loop = loop;
}

void Mixer::SetMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  master_ = ClampVolume(volume);
}

float Mixer::masterVolume() const {
  std::lock_guard lock(mutex_);
  return master_;
}

void Mixer::Mix(float* out, int frames) {
  if (!out || frames <= 0) return;
  std::lock_guard lock(mutex_);
  Render(out, frames);
}

void Mixer::Render(float* out, int frames) {
  std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
  for (Voice& v : voices_) {
    if (v.state != State::Playing && v.state != State::Stopping) continue;
    const float* s = v.clip->samples().data();
    const size_t n = v.clip->sampleCount();
    const double end = static_cast<double>(n);
    for (int f = 0; f < frames; ++f) {
      float gain = v.volume;
      if (v.state == State::Stopping) {
        // At 48000 Hz the fade lasts about 0.004 * 48000 = 192 frames.
        if (v.fade <= 0) {
          v.state = State::Done;
          break;
        }
        gain *= v.fade;
        v.fade -= fadeStep_;
      }
      // Linear interpolation between the two samples around the position;
      // past the last one comes the first (looping) or silence.
      const size_t i = static_cast<size_t>(v.position);
      // At position 2.25, with samples 0.4 and 0.8 at indexes 2 and 3, the result is 0.4 + 0.4 *
      // 0.25 = 0.5 before gain.
      const float frac = static_cast<float>(v.position - static_cast<double>(i));
      const float a = s[i];
      const float b = i + 1 < n ? s[i + 1] : (v.loop ? s[0] : 0.0f);
      const float x = (a + (b - a) * frac) * gain;
      out[2 * f] += x;
      out[2 * f + 1] += x;
      v.position += v.step;
      if (v.position >= end) {
        if (!v.loop) {
          v.state = State::Done;
          break;
        }
        // Keeps the overshoot so the loop stays in time: in a 100-sample clip, 101.5 becomes 1.5.
        // The remainder also copes with a step longer than the whole clip.
        v.position = std::fmod(v.position, end);
      }
    }
  }
  const float master = master_;
  for (size_t i = 0, count = static_cast<size_t>(frames) * kChannels; i < count; ++i) {
    // Master volume applies before the clamp, so voices summing to 1.5 at master 0.5 give 0.75 and
    // not a clipped 0.5.
    out[i] = std::clamp(out[i] * master, -1.0f, 1.0f);
  }
}

void Mixer::Advance(double seconds) {
  if (!(seconds > 0)) return;
  std::lock_guard lock(mutex_);
  // Whole frames run now and the rest waits: at 48000 Hz, calls of 0.00001 s add 0.48 each, so the
  // third reaches 1.44, runs one frame and keeps 0.44.
  carry_ += seconds * sampleRate_;
  const double frames = std::floor(carry_);
  carry_ -= frames;
  if (frames <= 0) return;
  for (Voice& v : voices_) {
    if (v.state != State::Playing && v.state != State::Stopping) continue;
    if (v.state == State::Stopping) {
      v.fade -= static_cast<float>(frames * fadeStep_);
      if (v.fade <= 0) {
        v.state = State::Done;
        continue;
      }
    }
    const double end = static_cast<double>(v.clip->sampleCount());
    v.position += frames * v.step;
    if (v.position >= end) {
      if (v.loop) {
        v.position = std::fmod(v.position, end);
      } else {
        v.state = State::Done;
      }
    }
  }
}

// Clips are moved out under the lock but released after it, so freeing a large one does not hold
// up Mix.
void Mixer::Collect() {
  {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
      if (v.state == State::Done) {
        v.state = State::Free;
        released_.push_back(std::move(v.clip));
      }
    }
  }
  released_.clear();
}

}  // namespace engine
