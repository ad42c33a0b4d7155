#include "effects/GameSounds.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"

namespace pourfall {
namespace {

using engine::AudioClip;
using engine::Tone;

constexpr int kRate = AudioClip::kDefaultSampleRate;
constexpr int kMusicRate = AudioClip::kDefaultSampleRate / 2;

// A note of `seconds` at `frequency` Hz: sine with a touch of triangle.
Tone Note(float frequency, float seconds, float decay, float gain) {
  Tone t;
  t.frequency = frequency;
  t.seconds = seconds;
  t.decay = decay;
  t.triangle = 0.2f;
  t.gain = gain;
  return t;
}

// Notes started one after another, `step` seconds apart, summed into one clip.
std::shared_ptr<const AudioClip> Arpeggio(std::string name, std::vector<float> frequencies, float step, float seconds,
                                          float decay, float gain) {
  auto startOf = [step](size_t i) { return static_cast<size_t>(static_cast<float>(i) * step * kRate); };
  size_t count = 0;
  for (size_t i = 0; i < frequencies.size(); ++i) {
    count = std::max(count, startOf(i) + engine::ToneSampleCount(Note(frequencies[i], seconds, decay, gain), kRate));
  }
  return AudioClip::Deferred(std::move(name), count, kRate, [=] {
    std::vector<float> samples;
    for (size_t i = 0; i < frequencies.size(); ++i) {
      engine::MixInto(samples, engine::RenderTone(Note(frequencies[i], seconds, decay, gain), kRate), startOf(i));
    }
    engine::FadeEdges(samples, kRate, 0.004f);
    engine::LimitPeak(samples, 0.8f);
    return samples;
  });
}

std::shared_ptr<const AudioClip> MakePop() {
  Tone t = Note(620, 0.16f, 22, 0.5f);
  t.glideTo = 300;
  t.noise = 0.12f;
  t.noiseDecay = 60;
  return engine::MakeClip("tilePop", t, kRate);
}

std::shared_ptr<const AudioClip> MakeAbsorb() {
  // A rising bubbly glide.
  Tone t = Note(260, 0.35f, 7, 0.35f);
  t.glideTo = 520;
  t.noise = 0.06f;
  t.noiseCutoff = 900;
  return engine::MakeClip("tileAbsorb", t, kRate);
}

// A soft thump: a falling low tone under a short, dull burst of noise.
std::shared_ptr<const AudioClip> MakeBlast(std::string name, float frequency, float seconds, float noise) {
  Tone t = Note(frequency, seconds, 8, 0.5f);
  t.glideTo = frequency * 0.4f;
  t.triangle = 0.1f;
  t.noise = noise;
  t.noiseDecay = 12;
  t.noiseCutoff = 1400;
  return engine::MakeClip(std::move(name), t, kRate);
}

// A soft whirr rising in pitch, its noise fluttering like a rotor.
std::shared_ptr<const AudioClip> MakeWhirr() {
  Tone t = Note(140, 0.5f, 4, 0.3f);
  t.glideTo = 320;
  t.triangle = 0.4f;
  t.noise = 0.2f;
  t.noiseDecay = 5;
  t.noiseCutoff = 700;
  return engine::MakeClip("helicopterTakeOff", t, kRate);
}

std::shared_ptr<const AudioClip> MakeTock() {
  Tone t = Note(330, 0.12f, 30, 0.3f);
  t.glideTo = 260;
  t.triangle = 0.35f;
  return engine::MakeClip("useTileFail", t, kRate);
}

std::shared_ptr<const AudioClip> MakePing() {
  Tone t = Note(1320, 0.18f, 18, 0.25f);
  t.glideTo = 1560;
  return engine::MakeClip("discoShot", t, kRate);
}

// Eight bars of soft pad chords, loopable. Each chord rings a little into the
// next, so the pad never falls to digital silence between bars, and what
// rings past the eighth bar is folded onto the first, so the loop is seamless.
// Its soft highs need no more than half the effects' sample rate, and it is
// made when it first plays, so it is made at that rate.
constexpr float kBar = 2.4f;  // seconds
constexpr size_t kMusicLoop = static_cast<size_t>(8 * kBar * kMusicRate);

std::vector<float> RenderMusic() {
  const float chords[4][3] = {{261.63f, 329.63f, 392.00f},   // C
                              {220.00f, 261.63f, 329.63f},   // Am
                              {174.61f, 220.00f, 261.63f},   // F
                              {196.00f, 246.94f, 293.66f}};  // G
  const float bar = kBar;
  const float overlap = 0.3f;  // seconds a chord rings into the next bar
  std::vector<float> samples;
  for (int pass = 0; pass < 2; ++pass) {
    for (int c = 0; c < 4; ++c) {
      size_t at = static_cast<size_t>((static_cast<float>(pass * 4 + c) * bar) * kMusicRate);
      for (float f : chords[c]) {
        Tone t = Note(f, bar + overlap, 1.2f, 0.12f);
        t.attack = 0.25f;
        t.triangle = 0.35f;
        t.edgeFade = overlap;
        engine::MixInto(samples, engine::RenderTone(t, kMusicRate), at);
      }
      // A quiet melody note an octave up on each half bar.
      for (int h = 0; h < 2; ++h) {
        Tone m = Note(chords[c][(h + pass) % 3] * 2, bar / 2, 3.5f, 0.06f);
        engine::MixInto(samples, engine::RenderTone(m, kMusicRate), at + static_cast<size_t>(h * bar / 2 * kMusicRate));
      }
    }
  }
  for (size_t i = kMusicLoop; i < samples.size(); ++i) samples[i - kMusicLoop] += samples[i];
  samples.resize(kMusicLoop);
  engine::LimitPeak(samples, 0.5f);
  return samples;
}

std::shared_ptr<const AudioClip> MakeMusic() {
  return AudioClip::Deferred("music", kMusicLoop, kMusicRate, RenderMusic);
}

}  // namespace

const GameSounds& GameSounds::Get() {
  static const GameSounds sounds = [] {
    GameSounds s;
    s.tilePop = MakePop();
    s.tileAbsorb = MakeAbsorb();
    s.levelStart = Arpeggio("levelStart", {392.00f, 523.25f}, 0.09f, 0.4f, 6, 0.35f);
    s.win = Arpeggio("win", {523.25f, 659.25f, 783.99f, 1046.5f}, 0.11f, 0.7f, 4, 0.35f);
    s.lose = Arpeggio("lose", {392.00f, 329.63f, 261.63f}, 0.18f, 0.6f, 4, 0.3f);
    s.extraMovesBought = Arpeggio("extraMovesBought", {659.25f, 987.77f}, 0.07f, 0.35f, 8, 0.35f);
    s.useTileFail = MakeTock();
    s.bombsMergeStarted = Arpeggio("bombsMergeStarted", {196.00f, 293.66f}, 0.05f, 0.3f, 9, 0.35f);
    s.bombsMergeFinished = Arpeggio("bombsMergeFinished", {293.66f, 440.00f, 587.33f}, 0.05f, 0.45f, 7, 0.35f);
    s.bombBlast = MakeBlast("bombBlast", 170, 0.45f, 0.3f);
    s.tntBlast = MakeBlast("tntBlast", 110, 0.6f, 0.45f);
    s.helicopterTakeOff = MakeWhirr();
    s.helicopterLand = MakeBlast("helicopterLand", 220, 0.3f, 0.2f);
    s.discoSpawn = Arpeggio("discoSpawn", {523.25f, 659.25f, 783.99f, 987.77f, 1174.66f}, 0.06f, 0.35f, 9, 0.3f);
    s.discoShot = MakePing();
    s.music = MakeMusic();
    return s;
  }();
  return sounds;
}

}  // namespace pourfall
