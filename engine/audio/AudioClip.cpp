/*
 * Holds a clip's samples, given up front or rendered on first read; both constructors fix the
 * sample count at once, so length is known without rendering.
 */
#include "engine/audio/AudioClip.h"

#include <utility>

namespace engine {
namespace {

// Keeps the rate positive, since length() divides by it.
int RateOrDefault(int sampleRate) { return sampleRate > 0 ? sampleRate : AudioClip::kDefaultSampleRate; }

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)),
      sampleRate_(RateOrDefault(sampleRate)),
      sampleCount_(samples.size()),
      samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, size_t sampleCount, int sampleRate, Render render)
    : name_(std::move(name)),
      sampleRate_(RateOrDefault(sampleRate)),
      sampleCount_(sampleCount),
      render_(std::move(render)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int sampleRate) {
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, size_t sampleCount, int sampleRate, Render render) {
  return std::make_shared<AudioClip>(std::move(name), sampleCount, sampleRate, std::move(render));
}

const std::vector<float>& AudioClip::samples() const {
  // Concurrent first readers wait here until one has rendered.
  std::call_once(once_, [this] {
    if (!render_) return;
    samples_ = render_();
    // The length was promised before the samples existed; keep the promise.
    samples_.resize(sampleCount_, 0.0f);
    // Frees whatever the callback captured and makes rendered() true.
    render_ = nullptr;
  });
  return samples_;
}

bool AudioClip::rendered() const { return !render_; }

}  // namespace engine
