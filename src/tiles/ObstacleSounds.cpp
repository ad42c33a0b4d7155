/*
 * Synthesises the six layer-break clips together on the first call to Get and returns the same
 * const set from then on. Each clip is a tone gliding between two frequencies with noise mixed in.
 */
#include "tiles/ObstacleSounds.h"

#include "engine/audio/Synth.h"

namespace pourfall {
namespace {

engine::Tone Tone(float frequency, float glideTo, float seconds, float decay, float triangle, float noise,
                  float noiseCutoff) {
  engine::Tone t;
  t.frequency = frequency;
  t.glideTo = glideTo;
  t.seconds = seconds;
  t.decay = decay;
  t.triangle = triangle;
  t.noise = noise;
  t.noiseCutoff = noiseCutoff;
  // Fixed for the whole set, so the clips differ through the arguments alone.
  t.noiseDecay = 30;
  t.gain = 0.4f;
  return t;
}

}  // namespace

const ObstacleSounds& ObstacleSounds::Get() {
  static const ObstacleSounds sounds = [] {
    ObstacleSounds s;
    s.boxBreak = engine::MakeClip("boxBreak", Tone(210, 150, 0.22f, 16, 0.5f, 0.35f, 1400));
    s.brickBreak = engine::MakeClip("brickBreak", Tone(120, 80, 0.3f, 12, 0.3f, 0.6f, 900));
    // The one clip whose pitch rises, from 880 to 1320; the others fall.
    s.giftBreak = engine::MakeClip("giftBreak", Tone(880, 1320, 0.3f, 10, 0.1f, 0.3f, 4000));
    s.jarBreak = engine::MakeClip("jarBreak", Tone(1760, 1500, 0.25f, 18, 0, 0.2f, 5000));
    s.safeBreak = engine::MakeClip("safeBreak", Tone(330, 300, 0.4f, 8, 0.2f, 0.15f, 2500));
    s.wardrobeBreak = engine::MakeClip("wardrobeBreak", Tone(300, 170, 0.35f, 9, 0.6f, 0.25f, 1200));
    return s;
  }();
  return sounds;
}

}  // namespace pourfall
