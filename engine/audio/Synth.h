#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// One synthesised note: a sine/triangle blend with a short attack and an
// exponential decay, an optional glide, and optional low-passed noise (the
// splash of a liquid pop). Times in seconds, frequencies in Hz.
struct Tone {
  float frequency = 440;  // at the start
  float glideTo = 0;      // at the end, gliding evenly in pitch; 0 holds the frequency
  float seconds = 0.3f;
  float attack = 0.005f;     // rise to full level
  float decay = 8;           // level falls as e^(-decay x t) after the attack; 0 holds it
  float triangle = 0;        // 0 pure sine .. 1 pure triangle
  float noise = 0;           // level of the noise against the note's 1
  float noiseDecay = 40;     // like decay, for the noise
  float noiseCutoff = 2500;  // one-pole low-pass on the noise
  float gain = 0.5f;         // peak level
  float edgeFade = 0.004f;   // fade at both ends, against clicks
  uint64_t seed = 1;         // for the noise
};

// Samples of the tone at `sampleRate`; starts and ends at 0 and stays within
// kSafePeak.
std::vector<float> RenderTone(const Tone& tone, int sampleRate = AudioClip::kDefaultSampleRate);
// How many samples RenderTone gives, without rendering.
size_t ToneSampleCount(const Tone& tone, int sampleRate = AudioClip::kDefaultSampleRate);
// A deferred clip of the tone: rendered when first played through a device.
std::shared_ptr<AudioClip> MakeClip(std::string name, const Tone& tone, int sampleRate = AudioClip::kDefaultSampleRate);

// Tools for building a sound from several parts, e.g. two tones a fifth apart.
constexpr float kSafePeak = 0.98f;
// Adds `source` x gain into `target` from sample `offset` on, growing it as needed.
void MixInto(std::vector<float>& target, const std::vector<float>& source, size_t offset = 0, float gain = 1);
// Raised-cosine fade-in and fade-out of `seconds` each (shortened for short clips).
void FadeEdges(std::vector<float>& samples, int sampleRate, float seconds);
// Scales the samples down so none exceeds `peak` in size; never scales up.
void LimitPeak(std::vector<float>& samples, float peak = kSafePeak);

}  // namespace engine
