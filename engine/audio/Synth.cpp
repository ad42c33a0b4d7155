#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Random.h"

namespace engine {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Phase in [0, 1): rises through 0 at 0 like the sine, peaks at a quarter.
float Triangle(double phase) {
  const float p = static_cast<float>(phase);
  if (p < 0.25f) return 4 * p;
  if (p < 0.75f) return 2 - 4 * p;
  return 4 * p - 4;
}

}  // namespace

size_t ToneSampleCount(const Tone& tone, int sampleRate) {
  if (sampleRate <= 0) sampleRate = AudioClip::kDefaultSampleRate;
  return tone.seconds > 0 ? static_cast<size_t>(std::lround(tone.seconds * static_cast<double>(sampleRate))) : 0;
}

std::vector<float> RenderTone(const Tone& tone, int sampleRate) {
  if (sampleRate <= 0) sampleRate = AudioClip::kDefaultSampleRate;
  const double rate = sampleRate;
  const long count = static_cast<long>(ToneSampleCount(tone, sampleRate));
  std::vector<float> out(static_cast<size_t>(count));
  if (count == 0) return out;

  // Kept below Nyquist so nothing folds back.
  const double top = rate * 0.45;
  const double f0 = std::clamp(static_cast<double>(tone.frequency), 1.0, top);
  const double f1 = tone.glideTo > 0 ? std::clamp(static_cast<double>(tone.glideTo), 1.0, top) : f0;
  const double duration = count / rate;
  const double attack = std::max(0.0, static_cast<double>(tone.attack));
  const float blend = std::clamp(tone.triangle, 0.0f, 1.0f);
  const float noiseLevel = std::max(0.0f, tone.noise);
  const double cutoff = std::clamp(static_cast<double>(tone.noiseCutoff), 1.0, top);
  const float smoothing = static_cast<float>(1 - std::exp(-kTwoPi * cutoff / rate));

  Random random(tone.seed);
  double phase = 0;  // in cycles
  float noise = 0;
  // The decays and the glide are exponential curves, so each sample is the
  // previous one times a constant: no exp or pow per sample.
  const double decayStep = std::exp(-std::max(0.0f, tone.decay) / rate);
  const double noiseStep = std::exp(-std::max(0.0f, tone.noiseDecay) / rate);
  const double glideStep = std::pow(f1 / f0, 1 / (duration * rate));
  double decay = 1, noiseFall = 1, f = f0;
  // A held note turns its sine by a fixed angle per sample: a rotation, not a sin call.
  const bool held = f1 == f0;
  const double turnC = std::cos(kTwoPi * f0 / rate), turnS = std::sin(kTwoPi * f0 / rate);
  double sinV = 0, cosV = 1;
  for (long i = 0; i < count; ++i) {
    const double t = i / rate;
    const double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    if (t > attack) {
      decay *= decayStep;
      noiseFall *= noiseStep;
    }
    const float level = static_cast<float>(rise * decay);
    const double sine = held ? sinV : std::sin(kTwoPi * phase);
    const float wave = (1 - blend) * static_cast<float>(sine) + blend * Triangle(phase);
    float x = wave * level;
    if (noiseLevel > 0) {
      noise += smoothing * (random.Range(-1.0f, 1.0f) - noise);
      x += noiseLevel * noise * static_cast<float>(rise * noiseFall);
    }
    out[static_cast<size_t>(i)] = x * tone.gain;
    // Even in pitch: the frequency moves by a constant ratio a second.
    phase += f / rate;
    phase -= std::floor(phase);
    f *= glideStep;
    if (held) {
      const double nextSin = sinV * turnC + cosV * turnS;
      cosV = cosV * turnC - sinV * turnS;
      sinV = nextSin;
    }
  }
  FadeEdges(out, sampleRate, tone.edgeFade);
  LimitPeak(out);
  return out;
}

std::shared_ptr<AudioClip> MakeClip(std::string name, const Tone& tone, int sampleRate) {
  return AudioClip::Deferred(std::move(name), ToneSampleCount(tone, sampleRate), sampleRate,
                             [tone, sampleRate] { return RenderTone(tone, sampleRate); });
}

void MixInto(std::vector<float>& target, const std::vector<float>& source, size_t offset, float gain) {
  if (target.size() < offset + source.size()) target.resize(offset + source.size(), 0.0f);
  for (size_t i = 0; i < source.size(); ++i) target[offset + i] += source[i] * gain;
}

void FadeEdges(std::vector<float>& samples, int sampleRate, float seconds) {
  const size_t n = samples.size();
  if (n == 0) return;
  // At least the first and last sample become 0; at most half the clip each way.
  size_t span = seconds > 0 && sampleRate > 0 ? static_cast<size_t>(std::lround(seconds * sampleRate)) : 0;
  span = std::clamp<size_t>(span, 1, std::max<size_t>(1, n / 2));
  for (size_t i = 0; i < span && i < n; ++i) {
    const float g = static_cast<float>(0.5 - 0.5 * std::cos(kTwoPi * 0.5 * static_cast<double>(i) / span));
    samples[i] *= g;
    samples[n - 1 - i] *= g;
  }
}

void LimitPeak(std::vector<float>& samples, float peak) {
  float most = 0;
  for (float s : samples) most = std::max(most, std::fabs(s));
  if (most <= peak || most == 0) return;
  const float scale = peak / most;
  // The clamp catches the last bit of float rounding in the scaling.
  for (float& s : samples) s = std::clamp(s * scale, -peak, peak);
}

}  // namespace engine
