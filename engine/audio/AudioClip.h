#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory: mono float samples in [-1, 1] at one sample rate.
// Clips are shared as std::shared_ptr<const AudioClip> and never change once
// made, so the audio thread reads their samples without a lock.
class AudioClip {
 public:
  static constexpr int kDefaultSampleRate = 48000;  // Hz

  // A rate of 0 or less is taken as the default.
  AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultSampleRate);

  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                           int sampleRate = kDefaultSampleRate);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  const std::vector<float>& samples() const { return samples_; }
  size_t sampleCount() const { return samples_.size(); }
  bool empty() const { return samples_.empty(); }
  // Seconds at pitch 1.
  double length() const { return static_cast<double>(samples_.size()) / sampleRate_; }

 private:
  std::string name_;
  std::vector<float> samples_;
  int sampleRate_;
};

}  // namespace engine
