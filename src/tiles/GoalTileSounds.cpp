/*
 * Synthesises all six clips in one go on the first call of Get and keeps them in a function-local
 * static, so later calls hand back the same set and share its clips.
 */
#include "tiles/GoalTileSounds.h"

#include "engine/audio/Synth.h"

namespace pourfall {
namespace {

// Fills the fields that the sounds here vary and gives them all the same triangle share. The noise
// fields keep the Tone's own defaults, so a sound that wants noise sets them afterwards.
engine::Tone Note(float frequency, float glideTo, float seconds, float decay, float gain) {
  engine::Tone t;
  t.frequency = frequency;
  t.glideTo = glideTo;
  t.seconds = seconds;
  t.decay = decay;
  t.triangle = 0.2f;
  t.gain = gain;
  return t;
}

}  // namespace

const GoalTileSounds& GoalTileSounds::Get() {
  static const GoalTileSounds sounds = [] {
    GoalTileSounds s;
    // A soft click with a breath of noise.
    engine::Tone shutter = Note(1500, 900, 0.09f, 45, 0.3f);
    shutter.noise = 0.5f;
    shutter.noiseDecay = 70;
    shutter.noiseCutoff = 3500;
    s.cameraShutter = engine::MakeClip("cameraShutter", shutter);
    s.birdChirp = engine::MakeClip("birdChirp", Note(2100, 3100, 0.13f, 16, 0.25f));
    s.balloonRise = engine::MakeClip("balloonRise", Note(330, 660, 0.32f, 6, 0.3f));
    engine::Tone hatch = Note(560, 280, 0.2f, 14, 0.35f);
    hatch.noise = 0.25f;
    hatch.noiseCutoff = 1800;
    s.eggHatch = engine::MakeClip("eggHatch", hatch);
    s.cubePlink = engine::MakeClip("cubePlink", Note(880, 0, 0.14f, 20, 0.3f));
    s.multiColorDone = engine::MakeClip("multiColorDone", Note(660, 990, 0.38f, 7, 0.32f));
    return s;
  }();
  return sounds;
}

}  // namespace pourfall
