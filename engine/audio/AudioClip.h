#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory: mono float samples in [-1, 1] at one sample rate.
// Clips are shared as std::shared_ptr<const AudioClip> and never change once
// made, so the audio thread reads their samples without a lock.
//
// A deferred clip knows its length from the start but makes its samples when
// they are first read, so a run that never mixes (headless, no device) never
// pays for them. AudioSystem::Play reads them on the game thread before a
// voice can reach the audio thread.
class AudioClip {
 public:
  static constexpr int kDefaultSampleRate = 48000;  // Hz
  using Render = std::function<std::vector<float>()>;

  // A rate of 0 or less is taken as the default.
  AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultSampleRate);
  // Deferred: `render` is called once, on first read, and its result is cut
  // or padded with silence to `sampleCount`.
  AudioClip(std::string name, size_t sampleCount, int sampleRate, Render render);

  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                           int sampleRate = kDefaultSampleRate);
  static std::shared_ptr<AudioClip> Deferred(std::string name, size_t sampleCount, int sampleRate, Render render);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  const std::vector<float>& samples() const;
  size_t sampleCount() const { return sampleCount_; }
  bool empty() const { return sampleCount_ == 0; }
  // False for a deferred clip whose samples nobody has read yet.
  bool rendered() const;
  // Seconds at pitch 1.
  double length() const { return static_cast<double>(sampleCount_) / sampleRate_; }

 private:
  std::string name_;
  int sampleRate_;
  size_t sampleCount_;
  mutable Render render_;  // empty once the samples exist
  mutable std::vector<float> samples_;
  mutable std::once_flag once_;
};

}  // namespace engine
